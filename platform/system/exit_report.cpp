/*
 * Collects lines in one process-wide list, converted to UTF-8 on arrival; taking them swaps that
 * list with an empty one.
 */
#include "platform/system/exit_report.h"

#include "platform/system/utf.h"

namespace platform {

namespace {

std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}

} // namespace

void ReportOnExit(std::u16string_view line) {
    Lines().push_back(ToUtf8(line));
}

std::vector<std::string> TakeExitReport() {
    std::vector<std::string> taken;
    taken.swap(Lines());
    return taken;
}

} // namespace platform
