#include "framework_support.h"

#include "platform/dialogs/dialogs.h"

#include <string_view>

using namespace platform;

namespace fwtest {

std::vector<std::string>& Events() {
    static std::vector<std::string> events;
    return events;
}

void Event(std::string text) {
    Events().push_back(std::move(text));
}

namespace {

const DialogItemTemplate Items[] = {
    {ControlClass::Button, 1, u"OK", 4, 4, 30, 14, Style::Visible | Style::TabStop},
    {ControlClass::Button, 10, u"Other", 40, 4, 30, 14, Style::Visible | Style::TabStop},
};
const DialogTemplate Visible{
    Style::Popup | Style::Visible, 0, 0, 0, 160, 100, u"Test", 8, u"Sans", Items};
const DialogTemplate Hidden{Style::Popup, 0, 0, 0, 160, 100, u"Hidden", 8, u"Sans", Items};

const StringResource Strings[] = {{100, u"Varnok"}};
const DialogResource Dialogs[] = {{VisibleDialog, &Visible}, {HiddenDialog, &Hidden}};

std::string Handled(const bool* handled) {
    return *handled ? " handled" : "";
}

} // namespace

Instance TestModule() {
    static const Module module{
        .strings = Strings, .dialogs = Dialogs, .menus = {}, .menuBars = {}, .icons = {}};
    return &module;
}

LResult PlainProc(Hwnd window, uint32_t message, WParam wParam, LParam lParam) {
    if (message == Msg::User)
        Event("plain " + std::to_string(wParam));
    if (message == Msg::User + 1)
        return 55;
    if (message == 1426) // a menu bar's answer: its menu
        return 0x1426;
    return DefWindowProc(window, message, wParam, lParam);
}

LResult LoggingDialog::OnNotify(int32_t code, void*, bool* handled) {
    Event(name_ + " OnNotify " + std::to_string(code) + Handled(handled));
    if (markNotifyHandled)
        *handled = true;
    return 0;
}

LResult LoggingDialog::OnCommand(uint16_t id, uint16_t code, Hwnd, bool* handled) {
    Event(name_ + " OnCommand " + std::to_string(id) + " " + std::to_string(code) +
          Handled(handled));
    return 0;
}

LResult LoggingDialog::OnMessage(Hwnd, uint32_t message, WParam, LParam, bool* handled) {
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
    Event(name_ + " OnInitDialog");
    if (ownMenuBar != 0)
        menuBar = CreateMenuBar(ownMenuBar, 0, 0, nullptr);
    return initAnswer;
}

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

LResult LoggingWindow::OnCommand(uint16_t id, uint16_t code, Hwnd, bool* handled) {
    Event(name_ + " OnCommand " + std::to_string(id) + " " + std::to_string(code));
    for (uint32_t m : handles)
        if (m == Msg::Command)
            *handled = true;
    return 77;
}

LResult LoggingWindow::OnMessage(Hwnd, uint32_t message, WParam, LParam, bool* handled) {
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

bool LoggingWindow::PreCreateWindow(WindowCreateParams* params) {
    Event(name_ + " PreCreateWindow");
    return allowCreate && Window::PreCreateWindow(params);
}

void TestApp::CreateMainWindow() {
    Event("CreateMainWindow");
    mainWindow = toCreate;
}

FrameworkTest::FrameworkTest() {
    Events().clear();
    ShellView::Reset();
    ModelessList.SetSize(0);
    app.instance = TestModule();
    RegisterWindowClass();
    WindowClass plain;
    plain.procedure = PlainProc;
    plain.className = PlainClass;
    RegisterClass(&plain);
}

FrameworkTest::~FrameworkTest() {
    ModelessList.SetSize(0);
    TheApp = nullptr;
}

LResult FrameworkTest::Notify(Hwnd target, Hwnd source, int32_t code) {
    NotifyHeader header;
    header.source = source;
    header.sourceId = static_cast<uintptr_t>(GetDlgCtrlID(source));
    header.code = code;
    return SendMessage(target, Msg::Notify, header.sourceId, reinterpret_cast<LParam>(&header));
}

} // namespace fwtest
