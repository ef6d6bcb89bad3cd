#pragma once
// What a standard stream leads to, for tools that write differently to a person's terminal
// than into a file or a pipe.

#include <cstdint>
#include <cstdio>

namespace platform {

// True when the stream writes to a terminal.
bool IsTerminal(std::FILE* stream);

// The bytes from the stream's position to the end of the file it reads; -1 when it reads no
// regular file (a pipe, a terminal), whose size is not known ahead.
int64_t BytesLeft(std::FILE* stream);

} // namespace platform
