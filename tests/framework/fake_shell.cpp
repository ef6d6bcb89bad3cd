// Stands in for the shell services until they exist in the platform: records what the
// framework asks and answers as the shell does.

#include "framework_support.h"
#include "platform/shell/dialog_init.h"
#include "platform/shell/menu_bar_record.h"
#include "platform/shell/shell_services.h"

#include <map>

namespace {

// Bars are keyed by parent window, with one entry per bar: the resource id, or 0 for an empty bar.
struct FakeShell {
    std::map<platform::Hwnd, std::vector<uint32_t>> bars;
    bool panelUp = false;
};
// Built on first use, so it doesn't depend on the order of static initialisation.
FakeShell& Shell() {
    static FakeShell shell;
    return shell;
}

} // namespace

namespace platform {

bool ShellCreateMenuBar(MenuBarCreateRecord* record) {
    const bool empty = record->flags & MenuBarRecordFlag::Empty;
    fwtest::Event("shell menu bar " + std::to_string(empty ? 0 : record->menuBarId));
    // The request is logged before this check, so refused calls show in the log too. An empty bar
    // needs only a live parent; any other must name the test resource.
    if (!IsWindow(record->parent) || (!empty && record->menuBarId != fwtest::TestMenuBar))
        return false;
    Shell().bars[record->parent].push_back(empty ? 0 : record->menuBarId);
    record->menuBar = CreateWindowEx(0, fwtest::PlainClass, u"", Style::Popup, 0, 294, 240, 26,
                                     record->parent, nullptr, nullptr, nullptr);
    return record->menuBar != nullptr;
}

bool ShellInitDialog(DialogInitRecord* record) {
    fwtest::Event("shell init " + std::to_string(record->flags));
    return true;
}

bool ShellShowDoneButton(Hwnd, int show) {
    fwtest::Event("shell done button " + std::to_string(show));
    return true;
}

bool ShowInputPanel(uint32_t state) {
    fwtest::Event("shell panel " + std::to_string(state));
    // Only state 1 raises the panel; any other value lowers it.
    Shell().panelUp = state == 1;
    return true;
}

bool QuerySystemParameter(uint32_t action, uint32_t, void* record, uint32_t) {
    auto* info = static_cast<InputPanelInfo*>(record);
    // A record whose size field isn't filled in is refused and left untouched.
    if (action != InputPanelAction::Query || info->size != sizeof(InputPanelInfo))
        return false;
    info->flags = Shell().panelUp ? InputPanelFlag::On | InputPanelFlag::Docked : 0;
    // With the panel up the bottom edge moves from 294 to 214, leaving 80 fewer rows.
    info->visibleDesktop = Shell().panelUp ? Rect{0, 26, 240, 214} : Rect{0, 26, 240, 294};
    return true;
}

} // namespace platform

namespace fwtest {

std::vector<uint32_t> ShellView::MenuBarsOf(platform::Hwnd parent) {
    // Indexing adds an empty list for an unknown parent, so the result is empty rather than an
    // error.
    return Shell().bars[parent];
}
bool ShellView::InputPanelUp() {
    return Shell().panelUp;
}
void ShellView::Reset() {
    // Forgets every bar and lowers the panel, without logging an event.
    Shell() = FakeShell();
}
void ShellView::SetInputPanel(bool up) {
    platform::ShowInputPanel(up ? 1 : 0);
}

} // namespace fwtest
