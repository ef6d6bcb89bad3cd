#pragma once
// The one-row legend of the keys that work at the moment, shown on the menu bar's row after
// its buttons. What Enter and the letters do depends on where the focus is.

#include <string>

namespace platform {

// What Enter does where the focus is.
enum class EnterMeaning {
    Ok,      // the dialog's done or default command
    Press,   // presses the focused push button
    NewLine, // a multi-line edit box that keeps Enter
    Choose,  // a list that takes Enter for its selected row
};

struct LegendContext {
    bool menu = false;    // the bar has buttons: F10 opens it
    bool done = false;    // the active window shows the done button: F2
    bool cancel = false;  // a modal dialog: Esc cancels
    bool letters = false; // push buttons with marked shortcut letters, usable from the focus
    EnterMeaning enter = EnterMeaning::Press;
    bool menuOpen = false;              // the menu bar has the keys
    std::u16string doneWord = u"ok";    // what F2 does
    std::u16string escWord = u"cancel"; // what Esc does in the modal dialog
    std::u16string windowKeys = {};     // the active window's own keys, when it has any
    bool tab = true;                    // Tab moves the focus (a list's label editor keeps it)
};

// The legend for the context, at most width cells; the least needed entries are left out
// first when it does not fit.
std::u16string KeyLegend(const LegendContext& context, int width);

} // namespace platform
