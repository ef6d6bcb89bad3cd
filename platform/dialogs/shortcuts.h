#pragma once
// One-key shortcuts for push buttons, since a terminal has no stylus: in a dialog every visible
// push button gets a letter or digit of its caption (the first one that no button before it in
// the tab order has taken). The button underlines it; typing it presses the button unless the
// focus is in an edit box (a control that answers DialogCode::HasSetSelection).

#include "platform/base/handle.h"

namespace platform {

// The button's shortcut in upper case, or 0 when it has none.
char16_t ButtonShortcut(WindowHandle button);
// Index in the caption of the character that is the shortcut, or -1.
int ButtonShortcutIndex(WindowHandle button);

} // namespace platform
