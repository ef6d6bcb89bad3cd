#pragma once
// The keys of an edit box: which key with which of Ctrl and Alt does what. Shift only extends
// the selection. One table for every edit box; the README lists it.

#include "platform/controls/edit_model.h"

#include <cstdint>

namespace platform {

enum class EditCommand : uint8_t {
    None, // not an edit box key: left to the dialog and the window around it
    Key,  // EditModel::Key(key, shift, ctrl)
    Cut,
    Copy,
    Paste,
};

struct EditBinding {
    EditCommand command = EditCommand::None;
    EditKey key = EditKey::Left;
    bool ctrl = false; // passed on to EditModel::Key (Ctrl+Home, Ctrl+End, Ctrl+Enter)
};

EditBinding BindEditKey(uint32_t virtualKey, bool shift, bool ctrl, bool alt);

} // namespace platform
