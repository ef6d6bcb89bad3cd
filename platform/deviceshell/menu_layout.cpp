/*
 * Works out, in terminal cells, where a menu bar's buttons and an open popup stand. It keeps no
 * state and draws nothing: widths come from the texts, and the results are cut to the screen.
 * Right and bottom edges are exclusive, and a popup is placed from the rectangle of the button it
 * belongs to.
 */
#include "platform/deviceshell/menu_layout.h"

#include "platform/gdi/cell_drawing.h"
#include "platform/render/text_cells.h"

#include <algorithm>

namespace platform {

std::vector<Rect> LayoutMenuBarButtons(std::span<const MenuBarButtonTemplate> buttons,
                                       std::span<const std::u16string_view> captions, int rowWidth,
                                       int barRow) {
    std::vector<Rect> rects;
    rects.reserve(buttons.size());
    int left = 0;
    for (size_t i = 0; i < buttons.size(); ++i) {
        const int caption = i < captions.size() ? TextWidthColumns(captions[i]) : 0;
        int width = caption + 2 * MenuLayoutCells::ButtonPadding;
        if ((buttons[i].style & MenuBarButtonValue::StyleAutoSize) == 0)
            width = std::max(width, MenuLayoutCells::FixedButton);
        // Both ends are cut to the row while left runs on uncut. In a row of 10, three buttons 8
        // wide get 0 to 8, 8 to 10 and an empty 10 to 10, so the result still matches the buttons
        // by index.
        const int start = std::min(left, rowWidth);
        const int end = std::min(left + width, rowWidth);
        rects.push_back({start, barRow, end, end > start ? barRow + 1 : barRow});
        left += width;
    }
    return rects;
}

MenuPopupLayout LayoutMenuPopup(const MenuPopupState& popup, const Rect& button, int screenWidth,
                                int barRow, int hiddenRow) {
    int longest = 0;
    for (const MenuItemState& item : popup.items)
        if (!item.separator)
            longest = std::max(longest, TextWidthColumns(item.text));
    const int frame = MenuLayoutCells::Frame;
    const int width = std::min(screenWidth, MenuLayoutCells::CheckColumn + longest +
                                                MenuLayoutCells::ItemPadding + 2 * frame);
    const int height = static_cast<int>(popup.items.size()) + 2 * frame;

    MenuPopupLayout layout;
    const int left = std::clamp(button.left, 0, std::max(0, screenWidth - width));
    // With barRow 24 the popup's last row is 23; with hiddenRow 23 it is 22, and three items then
    // take five rows from 18.
    const int bottom = std::max(0, hiddenRow >= 0 && hiddenRow == barRow - 1 ? hiddenRow : barRow);
    layout.frame = {left, std::max(0, bottom - height), left + width, bottom};
    layout.items = {layout.frame.left + frame, layout.frame.top + frame, layout.frame.right - frame,
                    layout.frame.bottom - frame};
    // A frame less than two cells wide or high has no inside, so an empty rectangle replaces the
    // negative one.
    if (layout.items.Width() < 0 || layout.items.Height() < 0)
        layout.items = {layout.frame.left, layout.frame.top, layout.frame.left, layout.frame.top};
    return layout;
}

} // namespace platform
