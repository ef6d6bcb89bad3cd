#pragma once
// The one-row legend of the keys that work at the moment, shown on the menu bar's row after
// its buttons.

#include <string>

namespace platform {

struct LegendContext {
    bool menu = false;    // the bar has buttons: F10 opens it
    bool done = false;    // the active window shows the done button: F2
    bool cancel = false;  // a modal dialog: Esc cancels
    bool letters = false; // push buttons with marked shortcut letters
};

// The legend for the context, at most width cells; the least needed entries are left out
// first when it does not fit.
std::u16string KeyLegend(const LegendContext& context, int width);

} // namespace platform
