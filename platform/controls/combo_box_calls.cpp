/*
 * Wraps each combo box message in a typed call. The box has handled the message when the call
 * returns, and its parent is not notified.
 */
#include "platform/controls/combo_box_calls.h"

#include "platform/controls/combo_messages.h"
#include "platform/core/message_loop.h"

namespace platform {

void ComboClear(WindowHandle combo) {
    SendMessage(combo, ComboMsg::ResetContent, 0, 0);
}

int32_t ComboAddItem(WindowHandle combo, const char16_t* text) {
    return static_cast<int32_t>(
        SendMessage(combo, ComboMsg::AddString, 0, reinterpret_cast<LParam>(text)));
}

// An index of -1 survives the unsigned WParam because the box casts it back to signed.
int32_t ComboSelectItem(WindowHandle combo, int32_t index) {
    return static_cast<int32_t>(
        SendMessage(combo, ComboMsg::SetCurrentSelection, static_cast<WParam>(index), 0));
}

int32_t ComboSelectedItem(WindowHandle combo) {
    return static_cast<int32_t>(SendMessage(combo, ComboMsg::GetCurrentSelection, 0, 0));
}

} // namespace platform
