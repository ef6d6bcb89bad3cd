#pragma once
// Files that must not replace anything: made only when no file of that name exists.

#include "platform/system/file.h"

namespace platform {

// Creates the file for writing when nothing of that name exists (a link included), with the
// permission bits mode (less the process's mask); InvalidFile when something does or the file
// cannot be made.
FileHandle CreateNewFile(const char16_t* path, unsigned mode = 0666);

} // namespace platform
