#include "platform/system/file_faults.h"

#include <atomic>

namespace platform {

namespace {

// Atomic: a large file is flushed from a thread of its own while it is written.
std::atomic<int> countdowns[static_cast<int>(FileOperation::Count)] = {};

} // namespace

void InjectFileFault(FileOperation operation, int countdown) {
    countdowns[static_cast<int>(operation)] = countdown;
}

void ClearFileFaults() {
    for (std::atomic<int>& countdown : countdowns)
        countdown = 0;
}

bool FileFaultDue(FileOperation operation) {
    std::atomic<int>& countdown = countdowns[static_cast<int>(operation)];
    if (countdown <= 0)
        return false;
    return countdown.fetch_sub(1) == 1;
}

} // namespace platform
