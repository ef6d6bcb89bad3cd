/*
 * Maps virtual keys to list moves through a table and answers which keys a list-like control wants
 * from its dialog.
 */
#include "platform/controls/control_keys.h"

#include "platform/core/messages.h"
#include "platform/core/virtual_keys.h"

#include <cstdint>

namespace platform {
namespace {

struct KeyBinding {
    uint32_t virtualKey;
    ListKey key;
};
constexpr KeyBinding KeyBindings[] = {
    {VirtualKey::Up, ListKey::Up},        {VirtualKey::Down, ListKey::Down},
    {VirtualKey::Home, ListKey::Home},    {VirtualKey::End, ListKey::End},
    {VirtualKey::Prior, ListKey::PageUp}, {VirtualKey::Next, ListKey::PageDown},
};

} // namespace

bool ListKeyOf(WParam virtualKey, ListKey* key) {
    // On a miss the caller's key is left untouched, so it may be read only after true.
    for (const KeyBinding& binding : KeyBindings)
        if (binding.virtualKey == virtualKey) {
            *key = binding.key;
            return true;
        }
    return false;
}

LResult ArrowsAndEnterDialogCode(LParam message) {
    LResult code = DialogCode::WantArrows;
    const auto* m = reinterpret_cast<const Message*>(message);
    // All keys are claimed just for Enter going down; with a null message or another key, such as
    // Tab, the dialog keeps its own handling.
    if (m && m->message == Msg::KeyDown && m->wParam == VirtualKey::Return)
        code |= DialogCode::WantAllKeys;
    return code;
}

} // namespace platform
