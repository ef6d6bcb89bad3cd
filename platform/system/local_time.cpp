/*
 * Reads the system clock and splits it into local calendar fields.
 */
#include "platform/system/local_time.h"

#include <ctime>

namespace platform {

LocalTime CurrentLocalTime() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    LocalTime result;
    if (localtime_r(&now, &local) == nullptr)
        return result;
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    result.year = local.tm_year + 1900;
    result.month = local.tm_mon + 1;
    result.day = local.tm_mday;
    result.hour = local.tm_hour;
    result.minute = local.tm_min;
    result.second = local.tm_sec;
    return result;
}

} // namespace platform
