#pragma once
// Keys that the list-like controls of this folder read the same way.

#include "platform/base/handle.h"
#include "platform/controls/list_view_model.h"

namespace platform {

// The move of the selection that virtualKey stands for (arrows, Home, End, page keys); false
// for any other key.
bool ListKeyOf(WParam virtualKey, ListKey* key);

// The answer to a dialog's code query (message is the key message it asks about) for a control
// that takes the arrows, and Enter as well instead of the dialog's default button.
LResult ArrowsAndEnterDialogCode(LParam message);

} // namespace platform
