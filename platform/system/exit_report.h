#pragma once
// Lines for standard error that wait until the process entry has given the terminal back, so
// that the user sees them after the screen is gone (for instance where a course was kept).

#include <string>
#include <string_view>
#include <vector>

namespace platform {

void ReportOnExit(std::u16string_view line);
// The lines reported so far, as UTF-8, oldest first; the report is empty afterwards.
std::vector<std::string> TakeExitReport();

} // namespace platform
