#pragma once
// Where a menu bar's buttons and an open popup stand on the terminal, in cells. The bar is one
// row; its buttons stand side by side from the left. A popup opens above its button inside a
// one-cell frame, with a column for the check mark before the texts.

#include "platform/base/handle.h"
#include "platform/deviceshell/menu_state.h"
#include "platform/deviceshell/menu_template.h"

#include <span>
#include <string_view>
#include <vector>

namespace platform {

namespace MenuLayoutCells {
constexpr int ButtonPadding = 1; // on each side of an autosized caption
constexpr int FixedButton = 8;   // a button without autosize, unless its caption needs more
constexpr int CheckColumn = 2;   // the mark and a space
constexpr int ItemPadding = 1;   // after the longest text
constexpr int Frame = 1;         // around a popup
} // namespace MenuLayoutCells

// The check mark in its column; the plain one where the terminal cannot show the other.
constexpr char32_t CheckMarkGlyph = U'\u2713';
constexpr char32_t PlainCheckMarkGlyph = U'*';

// The cell rectangle of each button on the bar row (one row high). Captions are the resolved
// texts, by button; a missing one counts as empty. Buttons past the row's end are cut to it
// and come out empty when nothing of them is left.
std::vector<Rect> LayoutMenuBarButtons(std::span<const MenuBarButtonTemplate> buttons,
                                       std::span<const std::u16string_view> captions, int rowWidth,
                                       int barRow);

struct MenuPopupLayout {
    Rect frame; // the whole popup with its frame
    Rect items; // one row per item, from the first item; cut when the screen is too short
};

// The popup of a button: as wide as its longest item plus the check column, its bottom on the
// row above the bar, its left edge at the button's, moved left and cut to stay on the screen.
// Where that row is the screen row the terminal leaves out (hiddenRow; -1 for none), the popup
// stands a row higher, so that its frame shows whole.
MenuPopupLayout LayoutMenuPopup(const MenuPopupState& popup, const Rect& button, int screenWidth,
                                int barRow, int hiddenRow = -1);

} // namespace platform
