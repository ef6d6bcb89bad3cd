/*
 * Keeps the last error per thread, so threads never overwrite each other's value.
 */
#include "platform/system/last_error.h"

namespace platform {

namespace {
thread_local uint32_t lastError = ErrorCode::Success;
} // namespace

uint32_t GetLastError() {
    return lastError;
}

void SetLastError(uint32_t code) {
    lastError = code;
}

} // namespace platform
