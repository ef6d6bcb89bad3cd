#pragma once
// What a standard stream leads to, for tools that write differently to a person's terminal
// than into a file or a pipe.

#include <cstdio>

namespace platform {

// True when the stream writes to a terminal.
bool IsTerminal(std::FILE* stream);

} // namespace platform
