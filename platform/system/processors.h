#pragma once
// How many processors this process may run on: its affinity, not the machine's count (a process
// pinned to two of fifteen cores gets two).

namespace platform {

int UsableProcessors();

} // namespace platform
