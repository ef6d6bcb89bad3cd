/*
 * Tests the combo box model without a window: items and selection, keys, taps, and the scrolling
 * of the popup. The key test runs a table, with a new model for each case. The other tests lead
 * one model through a sequence, so each step depends on the state left by the one before.
 * Throughout, the highlight in the open popup is kept apart from the selection, which changes only
 * when an item is taken.
 */
#include "platform/controls/combo_model.h"

#include <gtest/gtest.h>

#include <vector>

namespace platform {
namespace {

// The names count up from the character '1', so they are Lesson1 to Lesson9 for counts up to 9; a
// tenth would end in ':'.
ComboModel Lessons(int count) {
    ComboModel combo;
    for (int i = 0; i < count; ++i)
        combo.AddString(u"Lesson" + std::u16string(1, static_cast<char16_t>(u'1' + i)));
    return combo;
}

TEST(ComboModel, ItemsAndTheProgramsSelection) {
    ComboModel combo;
    EXPECT_EQ(combo.AddString(u"Lesson1"), 0);
    EXPECT_EQ(combo.AddString(u""), 1); // a lesson without a name is an empty item
    EXPECT_EQ(combo.AddString(u"Verbs"), 2);
    EXPECT_EQ(combo.ItemText(2), u"Verbs");
    // One past the last item also reads as empty text, so the text alone cannot tell a missing
    // item from the nameless one at index 1.
    EXPECT_EQ(combo.ItemText(3), u"");
    EXPECT_EQ(combo.CurrentSelection(), -1);

    struct Case {
        int32_t index;
        int32_t result;
    };
    // The cases share one combo, so their order matters: 3 follows a valid 2 and shows that an
    // index past the end clears the selection instead of keeping it.
    const Case cases[] = {{1, 1}, {-1, -1}, {2, 2}, {3, -1}, {0, 0}, {-7, -1}};
    for (const Case& c : cases) {
        EXPECT_EQ(combo.SetCurrentSelection(c.index), c.result) << c.index;
        EXPECT_EQ(combo.CurrentSelection(), c.result) << c.index;
    }
    // Opened first, so that the check below shows ResetContent closing the popup.
    combo.OpenPopup();
    combo.ResetContent();
    EXPECT_EQ(combo.Count(), 0);
    EXPECT_EQ(combo.CurrentSelection(), -1);
    EXPECT_FALSE(combo.PopupOpen());
    EXPECT_EQ(combo.AddString(u"again"), 0);
}

TEST(ComboModel, Keys) {
    using enum ComboKey;
    const ComboResult Same = ComboResult::Handled;
    const ComboResult ChangedResult = ComboResult::SelectionChanged;
    struct Case {
        const char* name;
        int32_t selection;
        std::vector<ComboKey> keys;
        int32_t after;
        bool open;
        ComboResult last;
    };
    // Each case starts with items 0 to 4 and a popup of three rows. Page down from 0 reaches 2,
    // the last row in view. After toggle and two downs from 1 the selection is still 1, because
    // the popup is open and nothing was taken.
    const Case cases[] = {
        {"closed: down selects the next", 1, {Down}, 2, false, ChangedResult},
        {"closed: down from none selects the first", -1, {Down}, 0, false, ChangedResult},
        {"closed: up at the first changes nothing", 0, {Up}, 0, false, Same},
        {"closed: end", 0, {End}, 4, false, ChangedResult},
        {"closed: enter goes to the dialog", 1, {Enter}, 1, false, ComboResult::Ignored},
        {"closed: esc goes to the dialog", 1, {Escape}, 1, false, ComboResult::Ignored},
        {"open", 1, {Toggle}, 1, true, Same},
        {"open: arrows only move the highlight", 1, {Toggle, Down, Down}, 1, true, Same},
        {"open: enter takes the highlight", 1, {Toggle, Down, Enter}, 2, false, ChangedResult},
        {"open: toggle takes the highlight", 1, {Toggle, Up, Toggle}, 0, false, ChangedResult},
        {"open: esc drops it", 1, {Toggle, Down, Escape}, 1, false, Same},
        {"open: enter on the same item", 1, {Toggle, Enter}, 1, false, Same},
        {"open with none: enter without a highlight", -1, {Toggle, Enter}, -1, false, Same},
        {"open with none: down highlights the first",
         -1,
         {Toggle, Down, Enter},
         0,
         false,
         ChangedResult},
        {"open: page down by the popup's page",
         0,
         {Toggle, PageDown, Enter},
         2,
         false,
         ChangedResult},
        {"open: home", 3, {Toggle, Home, Enter}, 0, false, ChangedResult},
    };
    for (const Case& c : cases) {
        ComboModel combo = Lessons(5);
        combo.SetPopupRows(3);
        combo.SetCurrentSelection(c.selection);
        ComboResult last = ComboResult::Ignored;
        for (ComboKey key : c.keys)
            last = combo.Key(key);
        EXPECT_EQ(last, c.last) << c.name;
        EXPECT_EQ(combo.CurrentSelection(), c.after) << c.name;
        EXPECT_EQ(combo.PopupOpen(), c.open) << c.name;
    }
    // With no items the keys are still reported as handled, before and after the toggle, and the
    // selection stays at none.
    ComboModel empty;
    EXPECT_EQ(empty.Key(Down), ComboResult::Handled);
    EXPECT_EQ(empty.Key(Toggle), ComboResult::Handled);
    EXPECT_EQ(empty.Key(Down), ComboResult::Handled);
    EXPECT_EQ(empty.Key(Enter), ComboResult::Handled);
    EXPECT_EQ(empty.CurrentSelection(), -1);
}

TEST(ComboModel, TapsOnTheBoxAndThePopup) {
    ComboModel combo = Lessons(6);
    combo.SetPopupRows(3);
    combo.SetCurrentSelection(4);
    EXPECT_EQ(combo.ClickBox(), ComboResult::Handled);
    EXPECT_TRUE(combo.PopupOpen());
    EXPECT_EQ(combo.Highlight(), 4);
    // The end of the range is exclusive: rows 0, 1 and 2 show items 2, 3 and 4. PopupHitTest takes
    // a row of the view, so row 0 is item 2 and row 3 lies below the popup.
    EXPECT_EQ(combo.PopupRange(), (RowRange{2, 5})); // the selection is in view
    EXPECT_EQ(combo.PopupHitTest(0), 2);
    EXPECT_EQ(combo.PopupHitTest(3), -1);
    EXPECT_EQ(combo.ClickItem(combo.PopupHitTest(2)), ComboResult::Handled); // the same item
    EXPECT_FALSE(combo.PopupOpen());
    EXPECT_EQ(combo.PopupHitTest(0), -1); // closed

    // The popup opens on item 4 again, with item 2 in its top row, so this tap changes the
    // selection from 4 to 2.
    combo.ClickBox();
    EXPECT_EQ(combo.ClickItem(combo.PopupHitTest(0)), ComboResult::SelectionChanged);
    EXPECT_EQ(combo.CurrentSelection(), 2);
    combo.ClickBox();
    EXPECT_EQ(combo.ClickItem(-1), ComboResult::Handled); // a tap outside the items
    EXPECT_EQ(combo.CurrentSelection(), 2);
    combo.ClickBox();
    combo.ClickBox(); // a second tap on the box closes it unchanged
    EXPECT_FALSE(combo.PopupOpen());
    EXPECT_EQ(combo.CurrentSelection(), 2);
}

TEST(ComboModel, PopupScrollsWithTheHighlight) {
    ComboModel combo = Lessons(8);
    combo.SetPopupRows(3);
    combo.Key(ComboKey::Toggle);
    EXPECT_EQ(combo.PopupRange(), (RowRange{0, 3}));
    combo.Key(ComboKey::End);
    EXPECT_EQ(combo.PopupRange(), (RowRange{5, 8}));
    // From 7 the highlight goes to 6, 5 and 4. The view stays at 5 to 7 until the highlight leaves
    // it at the top, then scrolls by just one row.
    combo.Key(ComboKey::Up);
    combo.Key(ComboKey::Up);
    combo.Key(ComboKey::Up);
    EXPECT_EQ(combo.Highlight(), 4);
    EXPECT_EQ(combo.PopupRange(), (RowRange{4, 7}));
    // Ten rows for eight items: the range stops at the item count and starts again from 0.
    combo.SetPopupRows(10); // taller than the list
    EXPECT_EQ(combo.PopupRange(), (RowRange{0, 8}));
}

} // namespace
} // namespace platform
