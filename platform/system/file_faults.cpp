#include "platform/system/file_faults.h"

#include <atomic>
#include <cerrno>

namespace platform {

namespace {

// Atomic: a large file is flushed from a thread of its own while it is written.
std::atomic<int> countdowns[static_cast<int>(FileOperation::Count)] = {};
std::atomic<int> systemErrors[static_cast<int>(FileOperation::Count)] = {};

} // namespace

void InjectFileFault(FileOperation operation, int countdown, int systemError) {
    countdowns[static_cast<int>(operation)] = countdown;
    systemErrors[static_cast<int>(operation)] = systemError;
}

void ClearFileFaults() {
    for (std::atomic<int>& countdown : countdowns)
        countdown = 0;
}

bool FileFaultDue(FileOperation operation) {
    std::atomic<int>& countdown = countdowns[static_cast<int>(operation)];
    if (countdown <= 0 || countdown.fetch_sub(1) != 1)
        return false;
    errno = systemErrors[static_cast<int>(operation)];
    return true;
}

} // namespace platform
