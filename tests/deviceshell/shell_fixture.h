/*
 * Lets a test open pages and menu bars, feed them scripted input and then check the screen text
 * and the commands that arrived. Each test has its own front end and Device, but the command list
 * is a static that outlives them, so the constructor empties it. That constructor also registers
 * the page class, which has to exist before Page can make a window. The usual order is to queue
 * input on the front end, call Run, and then look at Commands or Line.
 */
#pragma once
// A fresh window system with a headless front end, a recording top-level window class, a small
// module with a menu and a menu-bar record, and helpers to run the loop and read the screen.

#include "platform/core/default_proc.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/window_class.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/deviceshell/menu_bar_record.h"
#include "platform/deviceshell/menu_template.h"
#include "platform/deviceshell/shell_services.h"
#include "platform/frontends/headless/headless_frontend.h"
#include "platform/system/module.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace shelltest {

using namespace platform;

// Equality covers the three fields, so one comparison checks the receiving window together with
// the id and the code.
struct Command {
    WindowHandle window;
    uint16_t id;
    uint16_t code;
    friend bool operator==(const Command&, const Command&) = default;
};

inline std::vector<Command>& Commands() {
    static std::vector<Command> commands;
    return commands;
}

inline LResult RecordingProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    if (message == Msg::Command) {
        // The low half of wParam is the id and the high half the code: 0x00010384 is recorded as
        // id 900 with code 1. Commands end here, while other messages go on to the default
        // procedure.
        Commands().push_back({window, LowWord(wParam), HighWord(wParam)});
        return 0;
    }
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

inline constexpr char16_t PageClass[] = u"TestPage";

// Module 50: "Go" opens a popup (First, a line, Second checked); "View" sends 901 itself.
inline constexpr StringResource TestStrings[] = {{1, u"Go"}, {2, u"View"}};
inline constexpr MenuItemTemplate GoItems[] = {
    {100, u"First"}, {0, u"", true, false}, {101, u"Second", false, true}};
inline constexpr MenuPopupTemplate TestPopups[] = {{u"", 0, GoItems}};
inline constexpr MenuTemplate TestMenu{TestPopups};
// The fifth value picks the text from TestStrings and the last one the popup. The first button
// thus reads "Go" and opens popup 0; the second reads "View" and, having no popup, sends 901.
inline constexpr MenuBarButtonTemplate TestButtons[] = {
    {MenuBarButtonValue::NoImage, 900, MenuBarButtonValue::StateEnabled,
     MenuBarButtonValue::StyleDropDown | MenuBarButtonValue::StyleAutoSize, 1, 0, 0},
    {MenuBarButtonValue::NoImage, 901, MenuBarButtonValue::StateEnabled,
     MenuBarButtonValue::StyleAutoSize, 2, 0, MenuBarButtonValue::NoSubmenu},
};
inline constexpr MenuBarTemplate TestBar{50, TestButtons};
inline constexpr MenuResource TestMenus[] = {{50, &TestMenu}};
inline constexpr MenuBarResource TestBars[] = {{50, &TestBar}};
inline const Module TestModule{TestStrings, {}, TestMenus, TestBars, {}};

class ShellTest : public ::testing::Test {
protected:
    ShellTest() {
        Commands().clear();
        WindowClass info;
        info.procedure = RecordingProc;
        info.className = PageClass;
        info.background = SystemColourBackground | (5 + 1);
        RegisterClass(&info);
    }

    // A visible (and so active) top-level window between the bars.
    WindowHandle Page(const char16_t* title = u"Page", bool visible = true) {
        // Top 26 and height 268 put the lower edge at 294, where the menu bar begins.
        return MakeWindow(0, PageClass, title, Style::Popup | (visible ? Style::Visible : 0), 0, 26,
                          240, 268, nullptr, nullptr, nullptr, nullptr);
    }

    WindowHandle Bar(WindowHandle parent, uint32_t id = 50, Instance module = &TestModule,
                     uint32_t flags = 0) {
        MenuBarRecord record;
        record.parent = parent;
        record.flags = flags;
        record.menuBarId = id;
        record.instance = module;
        // The call fills in the record's menuBar on success; a refused record gives null.
        return ShellCreateMenuBar(&record) ? record.menuBar : nullptr;
    }

    // Runs the loop until the script is used up, then paints.
    void Run() {
        // Cleared before each run, so a test can queue more input and run again after an earlier
        // script has ended.
        system.inputEnded = false;
        Message m;
        while (WaitForMessage(&m, nullptr, 0, 0)) {
            TranslateKeys(&m);
            DispatchToWindow(&m);
        }
        system.UpdateScreen();
    }

    std::string Line(int row) {
        // Paints first, so the row shows changes made since the last run without the test having
        // to ask.
        system.UpdateScreen();
        return ScreenLine(system.Screen(), row);
    }

    // Has to stay ahead of the Device, which is given its address: members are built in this order
    // and destroyed in reverse, so the front end outlives the system using it.
    HeadlessFrontend frontend;
    Device system{&frontend};
};

} // namespace shelltest
