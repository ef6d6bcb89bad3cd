/*
 * Backs the framework tests with a fixed resource module, window and dialog objects that write
 * handler calls into one shared log, and a view of the shell's state. Constructing FrameworkTest
 * empties the log and the modeless list and registers the window classes. Messages a test sends
 * then reach the logging overrides or PlainProc, which append lines in call order, and the test
 * compares Events() with the lines it expects. The wording and spacing of each line are therefore
 * part of what the tests check.
 */
#include "framework_support.h"

#include "platform/core/focus.h"
#include "platform/deviceshell/menu_bar_window.h"
#include "platform/deviceshell/menu_template.h"
#include "platform/deviceshell/shell.h"
#include "platform/deviceshell/shell_services.h"
#include "platform/dialogs/dialogs.h"

#include <algorithm>

#include <string_view>

using namespace platform;

namespace fwtest {

// The log is created on first use and shared by the whole process, so lines from one test would
// show in the next if nobody cleared it.
std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

void Event(std::string text) {
    Events().push_back(std::move(text));
}

namespace {

// Both templates use these items. Id 1 leads a dialog to OnOK, while id 10 reaches only OnCommand.
const DialogItemTemplate Items[] = {
    {ControlClass::Button, 1, u"OK", 4, 4, 30, 14, Style::Visible | Style::TabStop},
    {ControlClass::Button, 10, u"Other", 40, 4, 30, 14, Style::Visible | Style::TabStop},
};
const DialogTemplate Visible{
    Style::Popup | Style::Visible, 0, 0, 0, 160, 100, u"Test", 8, u"Sans", Items};
// Leaves out Style::Visible, so a window made from it stays hidden until something shows it.
const DialogTemplate Hidden{Style::Popup, 0, 0, 0, 160, 100, u"Hidden", 8, u"Sans", Items};

// String 301 is the caption of the menu-bar button below, so the two ids must change together.
const StringResource Strings[] = {{100, u"Varnok"}, {301, u"Go"}};
const DialogResource Dialogs[] = {{VisibleDialog, &Visible}, {HiddenDialog, &Hidden}};
const MenuPopupTemplate Popups[] = {{u"Go", GoCommand, {}}};
const MenuTemplate Menu{Popups};
const MenuResource Menus[] = {{TestMenuBar, &Menu}};
const MenuBarButtonTemplate Buttons[] = {
    {MenuBarButtonValue::NoImage, GoCommand, MenuBarButtonValue::StateEnabled,
     MenuBarButtonValue::StyleAutoSize, 301, 0, MenuBarButtonValue::NoSubmenu}};
const MenuBarTemplate Bar{TestMenuBar, Buttons};
const MenuBarResource Bars[] = {{TestMenuBar, &Bar}};

// Reads the flag as it stands at the call. Handlers log before they set it, so the suffix tells
// what an earlier handler did.
std::string Handled(const bool* handled) {
    return *handled ? " handled" : "";
}

} // namespace

Instance TestModule() {
    static const Module module{
        .strings = Strings, .dialogs = Dialogs, .menus = Menus, .menuBars = Bars, .icons = {}};
    return &module;
}

// Msg::User is logged and still goes on to the default procedure; Msg::User + 1 is answered with
// 55 and leaves no event.
LResult PlainProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    if (message == Msg::User)
        Event("plain " + std::to_string(wParam));
    if (message == Msg::User + 1)
        return 55;
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

LResult LoggingDialog::OnNotify(int32_t code, void*, bool* handled) {
    Event(name_ + " OnNotify " + std::to_string(code) + Handled(handled));
    if (markNotifyHandled)
        *handled = true;
    return 0;
}

LResult LoggingDialog::OnCommand(uint16_t id, uint16_t code, WindowHandle, bool* handled) {
    Event(name_ + " OnCommand " + std::to_string(id) + " " + std::to_string(code) +
          Handled(handled));
    return 0;
}

// The 272 event is logged whether or not the message is in handles. The flag is set but not
// cleared here, so an unlisted message leaves it as the caller had it.
LResult LoggingDialog::OnMessage(WindowHandle, uint32_t message, WParam, LParam, bool* handled) {
    if (message == Msg::InitDialog)
        Event(name_ + " OnMessage 272");
    for (uint32_t m : handles)
        if (m == message) {
            *handled = true;
            return messageAnswer;
        }
    return 0;
}

bool LoggingDialog::OnInitDialog() {
    // What the framework had the shell do before this handler runs.
    Rect r;
    WindowRect(handle, &r);
    Event(name_ + " OnInitDialog bars=" + std::to_string(ShellView::MenuBarsOf(handle).size()) +
          " done=" + std::to_string(ShellView::HasDoneButton(handle)) +
          " full=" + std::to_string(r == Rect{0, 26, 240, 294}) +
          " kept=" + std::to_string(ShellView::KeptDown(handle)) +
          " panel=" + std::to_string(ShellView::InputPanelUp()));
    // Made after the event is logged, so "bars=" doesn't count it: with TestMenuBar the line says
    // bars=1, and MenuBarsOf later gives {0, 1}.
    if (ownMenuBar != 0)
        menuBar = CreateMenuBar(ownMenuBar, 0, 0, nullptr);
    return initAnswer;
}

// Without endOnOkCancel the base handler is skipped and the window stays open, so one dialog can
// take a whole series of commands.
void LoggingDialog::OnOK() {
    Event(name_ + " OnOK");
    if (endOnOkCancel)
        Dialog::OnOK();
}

void LoggingDialog::OnCancel() {
    Event(name_ + " OnCancel");
    if (endOnOkCancel)
        Dialog::OnCancel();
}

LResult LoggingWindow::OnNotify(int32_t code, void*, bool* handled) {
    Event(name_ + " OnNotify " + std::to_string(code) + Handled(handled));
    return 0;
}

// Returns 77 whether or not the command was marked handled, so a test can see when the answer is
// passed on.
LResult LoggingWindow::OnCommand(uint16_t id, uint16_t code, WindowHandle, bool* handled) {
    Event(name_ + " OnCommand " + std::to_string(id) + " " + std::to_string(code));
    for (uint32_t m : handles)
        if (m == Msg::Command)
            *handled = true;
    return 77;
}

LResult LoggingWindow::OnMessage(WindowHandle, uint32_t message, WParam, LParam, bool* handled) {
    if (logMessages)
        Event(name_ + " OnMessage " + std::to_string(message));
    for (uint32_t m : handles)
        if (m == message) {
            *handled = true;
            return messageAnswer;
        }
    return 0;
}

bool LoggingWindow::OnInitDialog() {
    Event(name_ + " OnInitDialog");
    return initAnswer;
}

// With allowCreate false the base class isn't called and the refusal is returned at once.
bool LoggingWindow::PreCreateWindow(WindowCreateParams* params) {
    Event(name_ + " PreCreateWindow");
    return allowCreate && Window::PreCreateWindow(params);
}

void TestApp::CreateMainWindow() {
    Event("CreateMainWindow");
    mainWindow = toCreate;
}

// The members are already built when this body runs, so the window system exists before the
// classes are registered.
FrameworkTest::FrameworkTest() {
    Events().clear();
    ModelessList.SetSize(0);
    app.instance = TestModule();
    RegisterWindowClass();
    WindowClass plain;
    plain.procedure = PlainProc;
    plain.className = PlainClass;
    RegisterClass(&plain);
}

// Runs before the members are destroyed, so TheApp is null by the time app goes.
FrameworkTest::~FrameworkTest() {
    ModelessList.SetSize(0);
    TheApp = nullptr;
}

// The record lives on this stack frame, which is enough because SendMessage returns only after the
// target has dealt with it.
LResult FrameworkTest::Notify(WindowHandle target, WindowHandle source, int32_t code) {
    NotifyHeader header;
    header.source = source;
    header.sourceId = static_cast<uintptr_t>(ControlId(source));
    header.code = code;
    return SendMessage(target, Msg::Notify, header.sourceId, reinterpret_cast<LParam>(&header));
}

// Bars are found among the desktop's children by the parent noted in their data. Sorting the
// counts makes the result independent of window order.
std::vector<size_t> ShellView::MenuBarsOf(WindowHandle parent) {
    std::vector<size_t> bars;
    for (WindowHandle w = GetWindow(GetDesktopWindow(), Relation::Child); w != nullptr;
         w = GetWindow(w, Relation::Next))
        if (const MenuBarData* data = FindMenuBarData(w); data && data->parent == parent)
            bars.push_back(data->captions.size());
    std::sort(bars.begin(), bars.end());
    return bars;
}

bool ShellView::InputPanelUp() {
    return Shell::Current()->Panel().Shown();
}

void ShellView::SetInputPanel(bool up) {
    ShowInputPanel(up ? 1 : 0);
}

bool ShellView::KeptDown(WindowHandle window) {
    return Shell::Current()->Panel().KeptDown(window);
}

bool ShellView::HasDoneButton(WindowHandle window) {
    return Shell::Current()->HasDoneButton(window);
}

WindowHandle ShellView::BarOfMenu(MenuHandle menu) {
    return Shell::Current()->BarOfMenu(menu);
}

} // namespace fwtest
