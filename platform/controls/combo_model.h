#pragma once
// The state and behaviour of a drop-down list combo box without its windows: the items, the
// current selection and the popup list with its highlight. A change of the selection made by
// the user is reported as ComboResult::SelectionChanged, after the model has taken it, so the
// window procedure sends the selection-changed notification and the parent reads the new
// selection back. Changes made by the program report nothing.

#include "platform/controls/row_range.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class ComboKey : uint8_t {
    Up,
    Down,
    Home,
    End,
    PageUp,
    PageDown,
    Enter,
    Escape,
    Toggle, // opens the popup, or closes it taking the highlighted item
};

enum class ComboResult : uint8_t {
    Ignored,          // not the box's key (Enter and Esc with the popup closed go to the dialog)
    Handled,          // taken; the selection is unchanged
    SelectionChanged, // the user changed the selection
};

class ComboModel {
public:
    // --- Items (the program's side)
    // Appends an item; returns its index.
    int32_t AddString(std::u16string_view text);
    // Removes every item; no selection, popup closed.
    void ResetContent();
    int32_t Count() const { return static_cast<int32_t>(items_.size()); }
    std::u16string_view ItemText(int32_t index) const;
    // Selects index and returns it; -1 or an index outside the items leaves no selection and
    // returns -1.
    int32_t SetCurrentSelection(int32_t index);
    int32_t CurrentSelection() const { return selection_; }

    // --- The popup list
    bool PopupOpen() const { return open_; }
    // Opens with the current selection highlighted and in view.
    void OpenPopup();
    // Closes without changing the selection.
    void ClosePopup() { open_ = false; }
    int32_t Highlight() const { return highlight_; }
    void SetPopupRows(int32_t rows);
    int32_t PopupRows() const { return popupRows_; }
    int32_t PopupTop() const { return top_; }
    RowRange PopupRange() const;
    // The item under row y of the open popup, or -1.
    int32_t PopupHitTest(int32_t y) const;

    // --- The user's side
    // With the popup closed the arrows change the selection at once; with it open they move
    // the highlight, Enter takes it, Esc drops it.
    ComboResult Key(ComboKey key);
    // A tap on the box itself: opens the popup, or closes it without a change.
    ComboResult ClickBox();
    // A tap on an item of the open popup (an index, as PopupHitTest gives it): takes it and
    // closes; -1 closes without a change.
    ComboResult ClickItem(int32_t index);

private:
    bool Valid(int32_t index) const { return index >= 0 && index < Count(); }
    ComboResult Choose(int32_t index);
    int32_t Step(int32_t from, ComboKey key) const;
    void KeepHighlightVisible();

    std::vector<std::u16string> items_;
    int32_t selection_ = -1;
    bool open_ = false;
    int32_t highlight_ = -1;
    int32_t popupRows_ = 1;
    int32_t top_ = 0;
};

} // namespace platform
