#include "platform/system/file_faults.h"

namespace platform {

namespace {

int countdowns[static_cast<int>(FileOperation::Count)] = {};

} // namespace

void InjectFileFault(FileOperation operation, int countdown) {
    countdowns[static_cast<int>(operation)] = countdown;
}

void ClearFileFaults() {
    for (int& countdown : countdowns) {
        countdown = 0;
    }
}

bool FileFaultDue(FileOperation operation) {
    int& countdown = countdowns[static_cast<int>(operation)];
    if (countdown <= 0) {
        return false;
    }
    return --countdown == 0;
}

} // namespace platform
