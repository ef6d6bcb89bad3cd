#pragma once
// The names of the temporary files that a save leaves in a course's folder only while it runs,
// and the removal of those that a killed save or import left behind.

#include <string>
#include <string_view>

namespace platform {

// ".NAME.tmp-PID-N", hidden and without the course extension so that no list shows it. A NAME
// so long that the whole would pass the file system's 255 bytes is cut (never inside a UTF-8
// sequence), so every course name has a temporary name that fits.
std::string TemporaryName(std::string_view name, long pid, unsigned long counter);

// Removes the temporary files of the course NAME in folder that no save is writing any more:
// their process has ended (or it is this process, which is not writing them), and nobody holds
// the lock that a writer keeps on its temporary file.
void RemoveStaleTemporaries(const std::string& folder, std::string_view name);

} // namespace platform
