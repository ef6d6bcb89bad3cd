#pragma once
// The calling thread's last error value, set by the system services that report one.

#include <cstdint>

namespace platform {

namespace ErrorCode {
constexpr uint32_t Success = 0;
constexpr uint32_t FileNotFound = 2;
constexpr uint32_t PathNotFound = 3;
constexpr uint32_t AccessDenied = 5;
constexpr uint32_t InvalidParameter = 87;
constexpr uint32_t AlreadyExists = 183;
} // namespace ErrorCode

uint32_t GetLastError();
void SetLastError(uint32_t code);

} // namespace platform
