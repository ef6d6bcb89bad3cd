/*
 * Makes a chosen call of a file operation fail, or kills the process at it, by counting calls down
 * per operation. The Inject functions arm a slot, and FileFaultDue takes one off for each call it
 * is asked about. A slot fires once and then rests at zero until it is armed again.
 */
#include "platform/system/file_faults.h"

#include <atomic>
#include <cerrno>
#include <csignal>

namespace platform {

namespace {

// Atomic: a large file is flushed from a thread of its own while it is written.
std::atomic<int> countdowns[static_cast<int>(FileOperation::Count)] = {};
std::atomic<int> systemErrors[static_cast<int>(FileOperation::Count)] = {};
std::atomic<int> kills[static_cast<int>(FileOperation::Count)] = {};

} // namespace

void InjectFileFault(FileOperation operation, int countdown, int systemError) {
    countdowns[static_cast<int>(operation)] = countdown;
    systemErrors[static_cast<int>(operation)] = systemError;
}

void InjectFileKill(FileOperation operation, int countdown) {
    kills[static_cast<int>(operation)] = countdown;
}

void ClearFileFaults() {
    for (std::atomic<int>& countdown : countdowns)
        countdown = 0;
    for (std::atomic<int>& countdown : kills)
        countdown = 0;
}

bool FileFaultDue(FileOperation operation) {
    std::atomic<int>& kill = kills[static_cast<int>(operation)];
    if (kill > 0 && kill.fetch_sub(1) == 1)
        ::raise(SIGKILL);
    std::atomic<int>& countdown = countdowns[static_cast<int>(operation)];
    // Armed with 2, the first call lowers the countdown to 1 and passes; the second gets 1 back
    // from fetch_sub and fails.
    if (countdown <= 0 || countdown.fetch_sub(1) != 1)
        return false;
    errno = systemErrors[static_cast<int>(operation)];
    return true;
}

} // namespace platform
