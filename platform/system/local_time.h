#pragma once
// The time on the local clock, for names that say when something was made.

namespace platform {

struct LocalTime {
    int year = 0;
    int month = 0; // 1..12
    int day = 0;
    int hour = 0;
    int minute = 0;
    int second = 0;
};

LocalTime CurrentLocalTime();

} // namespace platform
