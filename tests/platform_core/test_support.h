#pragma once
// A fresh window system per test with a headless front end, and a window class that records
// the messages it receives.

#include "platform/core/default_proc.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/window_class.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/frontends/headless/headless_frontend.h"
#include "tests/support/sequence.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace test {

using namespace platform;

struct Logged {
    WindowHandle window;
    uint32_t message;
    WParam wParam;
    LParam lParam;
};
inline std::ostream& operator<<(std::ostream& out, const Logged& l) {
    return out << l.window << " message " << l.message << " wParam " << l.wParam;
}

// What the recording class's windows receive, and an optional handler that runs first.
inline std::vector<Logged>& Log() {
    static std::vector<Logged> log;
    return log;
}
inline std::function<bool(WindowHandle, uint32_t, WParam, LParam, LResult*)>& Handler() {
    static std::function<bool(WindowHandle, uint32_t, WParam, LParam, LResult*)> handler;
    return handler;
}

// One row of an expected message sequence: the window, the message and, when given, its wParam.
// An optional row may be missing from the log (a message that some paths send and others not).
struct Expected {
    WindowHandle window;
    uint32_t message;
    std::optional<WParam> wParam = std::nullopt;
    bool optional = false;

    bool Matches(const Logged& l) const {
        return l.window == window && l.message == message && (!wParam || l.wParam == *wParam);
    }
};
inline std::ostream& operator<<(std::ostream& out, const Expected& row) {
    out << row.window << " message " << row.message;
    if (row.wParam)
        out << " wParam " << *row.wParam;
    return out;
}

// The logged messages, in order, must be the expected rows (tests/support/sequence.h); only
// messages whose number is in only count when only is given.
inline ::testing::AssertionResult MatchesSequence(const std::vector<Logged>& log,
                                                  const std::vector<Expected>& expected,
                                                  const std::vector<uint32_t>& only = {}) {
    std::vector<Logged> seen;
    for (const Logged& l : log)
        if (only.empty() || std::find(only.begin(), only.end(), l.message) != only.end())
            seen.push_back(l);
    return SequenceMatches(seen, expected);
}

inline LResult RecordingProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    Log().push_back({window, message, wParam, lParam});
    LResult result = 0;
    if (Handler() && Handler()(window, message, wParam, lParam, &result))
        return result;
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

inline constexpr char16_t RecordingClass[] = u"Recording";

class WindowSystemTest : public ::testing::Test {
protected:
    WindowSystemTest() {
        Log().clear();
        Handler() = nullptr;
        WindowClass info;
        info.procedure = RecordingProc;
        info.className = RecordingClass;
        info.background = SystemColourBackground | (5 + 1);
        RegisterClass(&info);
    }
    ~WindowSystemTest() override { Handler() = nullptr; }

    WindowHandle TopLevel(int x = 0, int y = 26, int width = 240, int height = 268,
                          bool visible = true) {
        return MakeWindow(0, RecordingClass, u"Top", Style::Popup | (visible ? Style::Visible : 0),
                          x, y, width, height, nullptr, nullptr, nullptr, nullptr);
    }
    WindowHandle Child(WindowHandle parent, int id, int x, int y, int width, int height) {
        return MakeWindow(0, RecordingClass, u"", Style::Child | Style::Visible | Style::TabStop, x,
                          y, width, height, parent,
                          reinterpret_cast<MenuHandle>(static_cast<uintptr_t>(id)), nullptr,
                          nullptr);
    }
    // Messages of one number received by a window since the log was cleared.
    static int Count(WindowHandle window, uint32_t message) {
        int n = 0;
        for (const Logged& l : Log())
            n += l.window == window && l.message == message;
        return n;
    }
    std::string Line(int row) { return ScreenLine(system.Screen(), row); }

    HeadlessFrontend frontend;
    Device system{&frontend};
};

} // namespace test
