#pragma once
// The pseudo-random generator: integers from 0 to 32767. The process entry seeds it once at
// start-up, so that each run draws differently; tests start from the fixed first value.

#include <cstdint>
#include <functional>

namespace platform {

int Random();
// Starts the sequence again from its first value.
void ResetRandom();
// Starts the sequence from a seed of the caller's.
void SeedRandom(uint64_t seed);
// A seed that differs from run to run (the system's entropy, else the clock and the process).
uint64_t StartupSeed();
// Tests substitute their own values; an empty function restores the generator.
void SetRandomSource(std::function<int()> source);

} // namespace platform
