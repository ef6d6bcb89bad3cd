#pragma once
// The pseudo-random generator: integers from 0 to 32767, the same sequence at every run.

#include <functional>

namespace platform {

int Random();
// Starts the sequence again from its first value.
void ResetRandom();
// Tests substitute their own values; an empty function restores the generator.
void SetRandomSource(std::function<int()> source);

} // namespace platform
