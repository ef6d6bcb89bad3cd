#pragma once
// The save-file dialog's name field (platform-internal): one line of text in the window text,
// with a caret. Typing, a paste (its first line), Backspace, Delete, Left, Right, Home and End
// edit it; the text never grows past SaveNameFieldLimit characters.

#include "platform/core/handle.h"

#include <cstddef>

namespace platform {

class WindowSystem;

inline constexpr char16_t SaveNameFieldClassName[] = u"SaveNameField";
constexpr size_t SaveNameFieldLimit = 259;

void RegisterSaveNameFieldClass(WindowSystem& system);

} // namespace platform
