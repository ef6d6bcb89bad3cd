#pragma once
// An icon as cell art: a few rows of characters in one foreground and one background colour.
// A cell-based screen has no pixels to spare, so an icon is drawn as text.

#include "platform/gdi/colour.h"

#include <span>

namespace platform {

struct IconResource {
    std::span<const char16_t* const> rows; // each row NUL-terminated, drawn from the left
    ColorRef foreground = 0;
    ColorRef background = 0;
};

} // namespace platform
