#pragma once
// A fresh window system per test, a small module of dialog templates, window and dialog
// objects that log what reaches their handlers, and a look at what the shell was asked to do.

#include "framework/app_base.h"
#include "framework/dialog.h"
#include "framework/modeless_list.h"
#include "framework/window.h"
#include "platform/core/default_proc.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/window_class.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/deviceshell/input_panel.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/frontends/headless/headless_frontend.h"
#include "tests/support/sequence.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace fwtest {

// What handlers and the shell saw, in order.
std::vector<std::string>& Events();
void Event(std::string text);

// One expected event; an optional one may be missing (tests/support/sequence.h).
struct EventRow {
    std::string text;
    bool optional = false;
    bool Matches(const std::string& event) const { return event == text; }
};
inline std::ostream& operator<<(std::ostream& out, const EventRow& row) {
    return out << row.text;
}
inline ::testing::AssertionResult MatchesSequence(const std::vector<std::string>& events,
                                                  const std::vector<EventRow>& expected) {
    return test::SequenceMatches(events, expected);
}

// Template ids of the test module: a visible dialog with an OK button (1) and a button 10,
// and a hidden one.
constexpr uint16_t VisibleDialog = 200;
constexpr uint16_t HiddenDialog = 201;
constexpr uint16_t MissingDialog = 299;
// A menu-bar resource with one button.
constexpr uint32_t TestMenuBar = 300;
// The command of the test menu bar's one button, "Go".
constexpr uint16_t GoCommand = 40015;
platform::Instance TestModule();

// The class of plain windows that record their messages and answer what a test asks.
inline constexpr char16_t PlainClass[] = u"FrameworkPlain";
platform::LResult PlainProc(platform::WindowHandle window, uint32_t message,
                            platform::WParam wParam, platform::LParam lParam);

// The shell as these tests see it.
struct ShellView {
    // The menu bars made for a parent window: the number of buttons of each, sorted (an
    // empty bar has none).
    static std::vector<size_t> MenuBarsOf(platform::WindowHandle parent);
    static bool InputPanelUp();
    static void SetInputPanel(bool up);
    static bool KeptDown(platform::WindowHandle window);
    static bool HasDoneButton(platform::WindowHandle window);
    static platform::WindowHandle BarOfMenu(platform::MenuHandle menu);
};

// A dialog object that logs every handler call as "Name ..." and can be told what to answer.
class LoggingDialog : public Dialog {
public:
    explicit LoggingDialog(std::string name = "dialog") : name_(std::move(name)) {}
    platform::LResult OnNotify(int32_t code, void* header, bool* handled) override;
    platform::LResult OnCommand(uint16_t id, uint16_t notifyCode, platform::WindowHandle control,
                                bool* handled) override;
    platform::LResult OnMessage(platform::WindowHandle window, uint32_t message,
                                platform::WParam wParam, platform::LParam lParam,
                                bool* handled) override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

    // OnMessage marks these handled and answers messageAnswer.
    std::vector<uint32_t> handles;
    platform::LResult messageAnswer = 0;
    bool initAnswer = true;
    bool endOnOkCancel = false; // otherwise OnOK / OnCancel only log
    uint32_t ownMenuBar = 0;    // made in OnInitDialog when non-zero
    bool markNotifyHandled = false;

private:
    std::string name_;
};

// A window object that logs its handlers.
class LoggingWindow : public Window {
public:
    explicit LoggingWindow(std::string name = "window") : name_(std::move(name)) {}
    platform::LResult OnNotify(int32_t code, void* header, bool* handled) override;
    platform::LResult OnCommand(uint16_t id, uint16_t notifyCode, platform::WindowHandle control,
                                bool* handled) override;
    platform::LResult OnMessage(platform::WindowHandle window, uint32_t message,
                                platform::WParam wParam, platform::LParam lParam,
                                bool* handled) override;
    bool OnInitDialog() override;
    bool PreCreateWindow(WindowCreateParams* params) override;

    std::vector<uint32_t> handles;
    platform::LResult messageAnswer = 0;
    bool initAnswer = true;
    bool allowCreate = true;
    bool logMessages = false; // every OnMessage call, not only the handled ones

private:
    std::string name_;
};

// The application part a test needs: the test module and a main window it supplies.
class TestApp : public AppBase {
public:
    void CreateMainWindow() override;
    Wnd* toCreate = nullptr;
};

class FrameworkTest : public ::testing::Test {
protected:
    FrameworkTest();
    ~FrameworkTest() override;

    // A notification record from source, delivered to target with a real message.
    platform::LResult Notify(platform::WindowHandle target, platform::WindowHandle source,
                             int32_t code);

    platform::HeadlessFrontend frontend;
    platform::Device system{&frontend};
    TestApp app;
};

} // namespace fwtest
