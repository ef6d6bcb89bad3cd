/*
 * Keeps the items, the selection and the scrolled popup list as plain indices, with -1 for none.
 * Key and the click methods turn user input into a new highlight or selection, and Choose decides
 * whether that counts as a change. After a move of the highlight or a new row count,
 * KeepHighlightVisible adjusts the first visible row.
 */
#include "platform/controls/combo_model.h"

#include <algorithm>

namespace platform {

int32_t ComboModel::AddString(std::u16string_view text) {
    items_.emplace_back(text);
    return Count() - 1;
}

void ComboModel::ResetContent() {
    items_.clear();
    selection_ = -1;
    highlight_ = -1;
    top_ = 0;
    open_ = false;
}

// An index outside the items gives an empty view. A valid view points into the stored string, so
// it must not be kept across AddString or ResetContent.
std::u16string_view ComboModel::ItemText(int32_t index) const {
    return Valid(index) ? std::u16string_view(items_[index]) : std::u16string_view();
}

int32_t ComboModel::SetCurrentSelection(int32_t index) {
    selection_ = Valid(index) ? index : -1;
    return selection_;
}

void ComboModel::OpenPopup() {
    open_ = true;
    highlight_ = selection_;
    KeepHighlightVisible();
}

void ComboModel::SetPopupRows(int32_t rows) {
    popupRows_ = std::max(1, rows);
    KeepHighlightVisible();
}

RowRange ComboModel::PopupRange() const {
    return {top_, std::min(Count(), top_ + popupRows_)};
}

int32_t ComboModel::PopupHitTest(int32_t y) const {
    if (!open_ || y < 0 || y >= popupRows_)
        return -1;
    int32_t index = top_ + y;
    return Valid(index) ? index : -1;
}

void ComboModel::KeepHighlightVisible() {
    // The clamp also removes empty rows at the end: 10 items in 4 rows allow a top of at most 6.
    // Highlight 9 with top 2 then gives 9 - 4 + 1 = 6.
    top_ = std::clamp(top_, 0, std::max(0, Count() - popupRows_));
    if (!Valid(highlight_))
        return;
    if (highlight_ < top_)
        top_ = highlight_;
    else if (highlight_ >= top_ + popupRows_)
        top_ = highlight_ - popupRows_ + 1;
}

// From no item, arrows and page keys go to item 0. Callers make sure that there are items, since
// End would otherwise give -1.
int32_t ComboModel::Step(int32_t from, ComboKey key) const {
    const int32_t last = Count() - 1;
    // A page is one row less than the list shows, so one item stays in view as context.
    const int32_t page = std::max(1, popupRows_ - 1);
    switch (key) {
    case ComboKey::Up:
        return from < 0 ? 0 : std::max(0, from - 1);
    case ComboKey::Down:
        return from < 0 ? 0 : std::min(last, from + 1);
    case ComboKey::Home:
        return 0;
    case ComboKey::End:
        return last;
    case ComboKey::PageUp:
        return from < 0 ? 0 : std::max(0, from - page);
    case ComboKey::PageDown:
        return from < 0 ? 0 : std::min(last, from + page);
    default:
        return from;
    }
}

ComboResult ComboModel::Choose(int32_t index) {
    // Taking the selected item again is no change, so the parent is not notified.
    if (!Valid(index) || index == selection_)
        return ComboResult::Handled;
    selection_ = index;
    return ComboResult::SelectionChanged;
}

ComboResult ComboModel::Key(ComboKey key) {
    if (!open_) {
        switch (key) {
        case ComboKey::Enter:
        case ComboKey::Escape:
            return ComboResult::Ignored;
        case ComboKey::Toggle:
            OpenPopup();
            return ComboResult::Handled;
        default:
            return Count() == 0 ? ComboResult::Handled : Choose(Step(selection_, key));
        }
    }
    switch (key) {
    case ComboKey::Enter:
    case ComboKey::Toggle:
        open_ = false;
        // With nothing highlighted this is -1, which Choose turns into a close without a change.
        return Choose(highlight_);
    case ComboKey::Escape:
        open_ = false;
        return ComboResult::Handled;
    default:
        if (Count() > 0) {
            highlight_ = Step(highlight_, key);
            KeepHighlightVisible();
        }
        return ComboResult::Handled;
    }
}

ComboResult ComboModel::ClickBox() {
    if (open_)
        ClosePopup();
    else
        OpenPopup();
    return ComboResult::Handled;
}

ComboResult ComboModel::ClickItem(int32_t index) {
    open_ = false;
    return Choose(index);
}

} // namespace platform
