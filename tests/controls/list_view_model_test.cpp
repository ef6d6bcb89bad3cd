/*
 * Checks a list view's model: its rows, columns and texts, the row states, and the keys, clicks,
 * scrolling and label editing built on them. Filled makes a list with numbered rows, and a
 * Recorder attached to it notes each state change together with what the list answers at that
 * moment, so the tests can check the order of notifications as well as the final state. The text
 * tests compare the list with plain strings kept beside it, and two of them place their input
 * right before unreadable memory so that reading too far ends the run. Rows are named by index, so
 * an insertion or deletion shifts the selection, the focus, the mark and the edited row.
 */
#include "platform/controls/list_view_model.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace platform {
namespace {

// The two bits together make 3, the value seen in the expected changes below, where Selected is 2
// and Focused is 1.
constexpr uint32_t SelectedAndFocused = RowState::Selected | RowState::Focused;
constexpr ListViewOptions SingleSelectionOptions{.singleSelection = true, .editLabels = true};

// Records every row change with what a parent reading the list back would see at that moment.
struct Recorder : ListViewListener {
    struct Seen {
        ListRowChange change;
        int32_t selected; // the first selected row, read during the notification
        int32_t focus;
        friend bool operator==(const Seen&, const Seen&) = default;
    };
    explicit Recorder(ListViewModel& model) : model(model) { model.SetListener(this); }
    void OnRowChanged(const ListRowChange& change) override {
        // The record is made before the extra action runs, so it shows the list as the
        // notification found it and not as the action left it.
        seen.push_back({change, model.FindNextRow(-1, RowState::Selected), model.FocusRow()});
        if (then)
            then(change);
    }
    ListViewModel& model;
    std::vector<Seen> seen;
    // An optional action for tests in which the listener changes the list. Left empty, it is
    // skipped.
    std::function<void(const ListRowChange&)> then;
};

// The label ends in the last digit of the row's index, so labels repeat after ten rows.
ListViewModel Filled(int rows, ListViewOptions options = SingleSelectionOptions) {
    ListViewModel list(options);
    for (int i = 0; i < rows; ++i)
        list.InsertRow(i, u"row " + std::u16string(1, static_cast<char16_t>(u'0' + i % 10)));
    return list;
}

TEST(ListViewModel, InsertRowPlacesAndShiftsRows) {
    ListViewModel list = Filled(3);
    list.SetRowState(1, SelectedAndFocused, SelectedAndFocused);
    list.SetSelectionMark(1);
    list.BeginLabelEdit(2);
    struct Case {
        int32_t index;
        int32_t result;
    };
    // A negative index is refused and 99 is cut to the row count, which is 4 after the insertion
    // at 0. The selected row goes from 1 to 2 with the first insertion, stays with the one at the
    // end, and goes to 3 with the one at 2, since a row inserted at its index pushes it down. The
    // edited row goes from 2 to 4 in the same way.
    const Case cases[] = {{-1, -1}, {0, 0}, {99, 4}, {2, 2}};
    for (const Case& c : cases)
        EXPECT_EQ(list.InsertRow(c.index, u"new"), c.result) << c.index;
    // Rows 0 and 2 were inserted before the selected row 1 and the edited row 2.
    EXPECT_EQ(list.RowCount(), 6);
    EXPECT_EQ(list.FindNextRow(-1, RowState::Selected), 3);
    EXPECT_EQ(list.FocusRow(), 3);
    EXPECT_EQ(list.SelectionMark(), 3);
    EXPECT_EQ(list.EditingRow(), 4);
    EXPECT_EQ(list.RowText(4, 0), u"row 2");
    EXPECT_EQ(list.RowText(5, 0), u"new");
}

TEST(ListViewModel, ColumnTexts) {
    ListViewModel list(SingleSelectionOptions);
    EXPECT_EQ(list.InsertColumn(0, {u"A", 87, ColumnAlign::Left}), 0);
    // The index 5 is cut to the number of columns, which is 1. The next insertion at 1 then pushes
    // this column to index 2.
    EXPECT_EQ(list.InsertColumn(5, {u"R", 31, ColumnAlign::Right}), 1);
    EXPECT_EQ(list.InsertColumn(1, {u"B", 87, ColumnAlign::Left}), 1);
    EXPECT_EQ(list.InsertColumn(-1, {}), -1);
    EXPECT_EQ(list.Column(2)->text, u"R");
    EXPECT_EQ(list.Column(3), nullptr);
    // At 3 units a cell, 87 units give 29 cells and 31 give 10, with the remainder dropped. Each
    // span starts where the one before it ends: 0, 29, 58.
    EXPECT_EQ(list.ColumnSpans(3), (std::vector<ColumnSpan>{{0, 29, ColumnAlign::Left},
                                                            {29, 29, ColumnAlign::Left},
                                                            {58, 10, ColumnAlign::Right}}));

    list.InsertRow(0, u"Dog");
    struct Case {
        int32_t row;
        int32_t column;
        std::u16string_view text;
        bool ok;
    };
    // The columns are filled from last to first, so a text must land in its own column even if
    // those before it are still unset. A row or column that does not exist is refused.
    const Case cases[] = {
        {0, 2, u"100", true}, {0, 1, u"Der Hund", true}, {0, 0, u"Cat", true},
        {0, 3, u"x", false},  {1, 1, u"x", false},       {-1, 0, u"x", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(list.SetRowText(c.row, c.column, c.text), c.ok) << c.row << "," << c.column;
    EXPECT_EQ(list.RowText(0, 0), u"Cat");
    EXPECT_EQ(list.RowText(0, 1), u"Der Hund");
    EXPECT_EQ(list.RowText(0, 2), u"100");
    EXPECT_EQ(list.RowText(0, 3), u"");
    EXPECT_EQ(list.RowText(1, 0), u"");
    list.InsertRow(1, u"only a label");
    EXPECT_EQ(list.RowText(1, 2), u""); // a column never set is empty
}

// Texts lie side by side in one pool per column: rewriting, inserting and deleting many rows
// (enough for the pool to be written anew several times) keeps every row's texts, checked
// against plain strings.
TEST(ListViewModel, TextsSurviveRewritesInsertsAndDeletes) {
    ListViewModel list(SingleSelectionOptions);
    list.InsertColumn(0, {u"A", 87});
    list.InsertColumn(1, {u"B", 87});
    list.InsertColumn(2, {u"R", 31});
    constexpr uint32_t MarkedState = 8; // a state bit of the caller's, kept row by row
    // The plain copy of one row. It is changed along with the list and serves as the expected
    // result.
    struct Row {
        std::array<std::u16string, 3> texts;
        uint32_t state = 0;
    };
    std::vector<Row> rows;
    // A fixed seed repeats the same sequence in each run, so a failure can be reproduced. Unsigned
    // arithmetic wraps around, which the generator relies on.
    uint32_t seed = 7;
    auto next = [&] { return seed = seed * 1103515245u + 12345u, seed >> 16; };
    auto text = [&] {
        // Mostly short, some longer than what the rows copy in one step.
        std::u16string made(next() % 8 == 0 ? next() % 80 : next() % 12, u' ');
        for (char16_t& unit : made)
            unit = char16_t(u'a' + next() % 26);
        return made;
    };
    // Half of the texts come as zero-terminated pointers, the way the messages bring them.
    bool terminated = false;
    // A new row has only its label, so the plain copy starts with the other two texts empty and
    // with no state.
    auto insert = [&](int32_t at, const std::u16string& label) {
        terminated ? list.InsertRow(at, label.c_str()) : list.InsertRow(at, label);
        rows.insert(rows.begin() + at, Row{{label, u"", u""}});
    };
    auto set = [&](int32_t at, int32_t column, const std::u16string& value) {
        // The texts hold letters alone and no NUL, so the form with a pointer and the form with a
        // length must store the same units.
        terminated ? list.SetRowText(at, column, value.c_str())
                   : list.SetRowText(at, column, value);
        rows[size_t(at)].texts[size_t(column)] = value;
    };
    for (int step = 0; step < 60000; ++step) {
        terminated = next() % 2 == 0;
        const auto count = static_cast<int32_t>(rows.size());
        // Valid for the row count before this step. For an empty list it is 0, which is also a
        // valid place to insert.
        const int32_t row = count > 0 ? static_cast<int32_t>(next() % uint32_t(count)) : 0;
        // Insertions and deletions are equally likely while there are rows, so the list grows and
        // shrinks by chance. On an empty list, deleting and setting a state fall through to the
        // default branch, which inserts a row.
        switch (next() % 6) {
        case 0:
            insert(row, text());
            break;
        case 1:
            if (count > 0) {
                list.DeleteRow(row);
                rows.erase(rows.begin() + row);
                break;
            }
            [[fallthrough]];
        case 2:
            if (count > 0) {
                const uint32_t state = next() % 2 == 0 ? MarkedState : 0;
                list.SetRowState(row, state, MarkedState);
                rows[size_t(row)].state = state;
                break;
            }
            [[fallthrough]];
        default:
            if (count == 0)
                insert(0, u"first");
            else
                set(row, static_cast<int32_t>(next() % 3), text());
        }
        if (step % 997 == 0 && !rows.empty()) {
            // A text of the list set from the list itself.
            const int32_t to = row < list.RowCount() ? row : 0;
            const int32_t from = static_cast<int32_t>(next() % rows.size());
            const auto column = static_cast<int32_t>(next() % 3);
            // The plain copy is updated first, from column 0 of the same source row. If the source
            // is also the target, both sides still end up with the same text.
            rows[size_t(to)].texts[size_t(column)] = rows[size_t(from)].texts[0];
            list.SetRowText(to, column, list.RowText(from, 0));
        }
        // True at steps 0, 20000 and 40000. A row of -1 addresses all rows, and the mask limits
        // the change to this one bit.
        if (step % 20000 == 0) {
            list.SetRowState(-1, 0, MarkedState); // every row's state at once
            for (Row& each : rows)
                each.state = 0;
        }
    }
    // Must hold before the loop below, which uses the list's row numbers as indexes into the plain
    // copy.
    ASSERT_EQ(list.RowCount(), static_cast<int32_t>(rows.size()));
    size_t units = 0;
    for (int32_t row = 0; row < list.RowCount(); ++row) {
        for (int32_t column = 0; column < 3; ++column)
            ASSERT_EQ(list.RowText(row, column), rows[size_t(row)].texts[size_t(column)])
                << row << "," << column;
        ASSERT_EQ(list.GetRowState(row, MarkedState), rows[size_t(row)].state) << row;
        for (const std::u16string& each : rows[size_t(row)].texts)
            units += each.size();
    }
    // Two bytes for each unit of the texts now in the list. Space left in a pool by replaced or
    // deleted texts must not be counted.
    EXPECT_EQ(list.RowTextBytes(), units * 2);
    list.DeleteAllRows();
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.RowTextBytes(), 0u);

    // A fresh list filled row after row the way a dialog fills it: the pool grows in the middle
    // of some of the texts.
    ListViewModel fresh(SingleSelectionOptions);
    fresh.InsertColumn(0, {u"A", 87});
    fresh.InsertColumn(1, {u"B", 87});
    fresh.InsertColumn(2, {u"R", 31});
    std::vector<std::array<std::u16string, 3>> texts;
    // Appending without rewrites makes the pools grow steadily, and the varied lengths make the
    // moments of growth fall at different places in a text.
    for (int32_t row = 0; row < 4000; ++row) {
        // The added '|' keeps a label from being empty. The pointers taken below stay valid, since
        // this vector does not grow again before the next round.
        texts.push_back({text() + u"|", text(), text()});
        fresh.InsertRow(row, texts.back()[0].c_str());
        fresh.SetRowText(row, 1, texts.back()[1].c_str());
        fresh.SetRowText(row, 2, texts.back()[2].c_str());
    }
    for (int32_t row = 0; row < fresh.RowCount(); ++row)
        for (int32_t column = 0; column < 3; ++column)
            ASSERT_EQ(fresh.RowText(row, column), texts[size_t(row)][size_t(column)]) << row;
}

TEST(ListViewModel, TextsAreNotReadPastTheirEnd) {
    // Texts of every length up to 80 units that end right before a page that cannot be read.
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* pages =
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    // The second page loses its access rights, so reading one unit too many stops the process
    // instead of going unnoticed.
    ASSERT_EQ(mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
    // The first unit of the unreadable page. With pages of 4096 bytes this is 2048 units after the
    // start.
    char16_t* end = static_cast<char16_t*>(pages) + page / sizeof(char16_t);
    ListViewModel list(SingleSelectionOptions);
    list.InsertColumn(0, {u"A", 87});
    list.InsertColumn(1, {u"B", 87});
    for (int32_t length = 0; length <= 80; ++length) {
        // Leaves room for the text and its NUL, which becomes the last readable unit. For a length
        // of 3 the letters are at end - 4 to end - 2 and the NUL at end - 1.
        char16_t* text = end - length - 1;
        for (int32_t i = 0; i < length; ++i)
            text[i] = char16_t(u'a' + i % 26);
        text[length] = u'\0';
        // Length and row index are the same number here, so each text becomes a new last row, and
        // the text of a failing length can be found by its row.
        list.InsertRow(length, text);
        list.SetRowText(length, 1, text);
        const std::u16string expected(text, size_t(length));
        ASSERT_EQ(list.RowText(length, 0), expected) << length;
        ASSERT_EQ(list.RowText(length, 1), expected) << length;
    }
    munmap(pages, 2 * page);
}

// Both ways of appending a text: every length up to 80 units, ending right before a page that
// cannot be read, after a pool that holds some units already.
TEST(ListViewModel, BothWaysOfAppendingATextAgree) {
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* pages =
        mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
    char16_t* end = static_cast<char16_t*>(pages) + page / sizeof(char16_t);
    using Append = size_t (*)(platform::PlainArray<char16_t>&, const char16_t*);
    const struct {
        const char* name;
        Append append;
    } ways[] = {{"plain", &platform::AppendTextPlain}, {"fast", &platform::AppendTextFast}};
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        for (size_t length = 0; length <= 80; ++length) {
            char16_t* text = end - length - 1;
            // Every third unit has a value above 0xFF, so a copy that dropped the upper byte would
            // be noticed.
            for (size_t i = 0; i < length; ++i)
                text[i] = char16_t(i % 3 == 0 ? u'\u0416' : u'a' + i % 26);
            text[length] = u'\0';
            platform::PlainArray<char16_t> pool;
            // The three units put the start of the copied text away from the start of the pool, so
            // a way of appending that ignored what is already there would fail. A new pool for
            // each length keeps earlier texts out of the result.
            pool.AppendUntil(u"xyz", u'\0');
            // The NUL ends the text but is not counted: an empty text leaves the size at 3, and 80
            // units make it 83.
            ASSERT_EQ(way.append(pool, text), 3 + length);
            ASSERT_EQ(std::u16string_view(pool.Data(), pool.Size()),
                      u"xyz" + std::u16string(text, length))
                << length;
        }
    }
    munmap(pages, 2 * page);
}

TEST(ListViewModel, SelectingOneRowTakesSelectionAndFocusFromTheOther) {
    ListViewModel list = Filled(5);
    Recorder recorder(list);
    EXPECT_TRUE(list.SetRowState(1, SelectedAndFocused, SelectedAndFocused));
    EXPECT_TRUE(list.SetRowState(3, SelectedAndFocused, SelectedAndFocused));
    EXPECT_TRUE(list.SetRowState(3, SelectedAndFocused, SelectedAndFocused)); // no change, no event
    // A change lists the row, its old state, its new state and the bits that differ. After it come
    // the selected row and the focused row as read during the notification. Three records for
    // three calls show that the last call, which changed nothing, was not reported.
    const std::vector<Recorder::Seen> expected = {
        {{1, 0, 3, 3}, 1, 1},
        // Row 1 first loses both, and a parent reading back then finds nothing selected...
        {{1, 3, 0, 3}, -1, -1},
        // ... then row 3 gains both.
        {{3, 0, 3, 3}, 3, 3},
    };
    EXPECT_EQ(recorder.seen, expected);
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_EQ(list.FindNextRow(-1, RowState::Selected), 3);
    // The search starts after the given row, so -1 includes row 0 and a search from row 3 does not
    // find row 3 again.
    EXPECT_EQ(list.FindNextRow(3, RowState::Selected), -1);
    EXPECT_EQ(list.FindNextRow(-1, RowState::Focused), 3);
    // With no state asked for, each row matches, so the answer is simply the next row, or -1 after
    // the last.
    EXPECT_EQ(list.FindNextRow(-1, 0), 0);
    EXPECT_EQ(list.FindNextRow(4, 0), -1);
}

TEST(ListViewModel, SelectionAndFocusOnDifferentRows) {
    ListViewModel list = Filled(5);
    list.SetRowState(1, RowState::Selected, RowState::Selected);
    list.SetRowState(2, RowState::Focused, RowState::Focused);
    Recorder recorder(list);
    list.SetRowState(4, SelectedAndFocused, SelectedAndFocused);
    // Selection and focus sit on different rows, so two rows have to give something up before row
    // 4 gains both. Row 1 goes from 2 to 0 while the focus is still on row 2, then row 2 goes from
    // 1 to 0.
    const std::vector<Recorder::Seen> expected = {
        {{1, 2, 0, 2}, -1, 2},
        {{2, 1, 0, 1}, -1, -1},
        {{4, 0, 3, 3}, 4, 4},
    };
    EXPECT_EQ(recorder.seen, expected);
    // Clearing only the selection keeps the focus.
    recorder.seen.clear();
    // The mask names the bits to change and the state gives their new values. Here one bit is
    // cleared, so the state goes from 3 to 1 and the difference is 2.
    list.SetRowState(4, 0, RowState::Selected);
    EXPECT_EQ(recorder.seen, (std::vector<Recorder::Seen>{{{4, 3, 1, 2}, -1, 4}}));
    // The list has rows 0 to 4. Of the negative numbers, -1 means all rows, while -2 is refused.
    EXPECT_FALSE(list.SetRowState(5, SelectedAndFocused, SelectedAndFocused));
    EXPECT_FALSE(list.SetRowState(-2, SelectedAndFocused, SelectedAndFocused));
}

TEST(ListViewModel, EveryRowAtOnce) {
    struct Case {
        const char* name;
        ListViewOptions options;
        uint32_t state;
        uint32_t mask;
        std::vector<int32_t> changedRows;
        int32_t selectedCount;
    };
    // Row 2 has both states before each case. With multiple selection it is already selected, so
    // just the rows 0, 1 and 3 report a change while the count becomes 4.
    const Case cases[] = {
        // No single row is named: selection and focus are not given to every row.
        {"select all, single selection",
         SingleSelectionOptions,
         SelectedAndFocused,
         SelectedAndFocused,
         {},
         1},
        {"clear all, single selection", SingleSelectionOptions, 0, SelectedAndFocused, {2}, 0},
        {"select all, multiple selection",
         {},
         RowState::Selected,
         RowState::Selected,
         {0, 1, 3},
         4},
        {"clear the focus only", SingleSelectionOptions, 0, RowState::Focused, {2}, 1},
    };
    for (const Case& c : cases) {
        ListViewModel list = Filled(4, c.options);
        list.SetRowState(2, SelectedAndFocused, SelectedAndFocused);
        // Attached after the preparation, so that selecting row 2 is not among the recorded
        // changes.
        Recorder recorder(list);
        // The call succeeds even in the first case, where no row changes.
        EXPECT_TRUE(list.SetRowState(-1, c.state, c.mask)) << c.name;
        std::vector<int32_t> rows;
        for (const Recorder::Seen& seen : recorder.seen)
            rows.push_back(seen.change.row);
        EXPECT_EQ(rows, c.changedRows) << c.name;
        EXPECT_EQ(list.SelectedCount(), c.selectedCount) << c.name;
    }
}

TEST(ListViewModel, DeletingTheSelectedRowThenSelectingItsSuccessor) {
    // A lesson list deletes the selected row L, then selects and focuses row L again: the row
    // that moved up must report a change so that the parent follows it.
    ListViewModel list = Filled(4);
    list.SetRowState(1, SelectedAndFocused, SelectedAndFocused);
    list.SetSelectionMark(1);
    Recorder recorder(list);
    EXPECT_TRUE(list.DeleteRow(1));
    // A deletion drops the states of its row without a notification, so a parent hears nothing
    // until a row is selected again.
    EXPECT_TRUE(recorder.seen.empty());
    EXPECT_EQ(list.FindNextRow(-1, RowState::Selected), -1);
    EXPECT_EQ(list.FocusRow(), -1);
    EXPECT_EQ(list.SelectionMark(), -1);
    EXPECT_EQ(list.SelectedCount(), 0);
    list.SetRowState(1, SelectedAndFocused, SelectedAndFocused);
    EXPECT_EQ(recorder.seen, (std::vector<Recorder::Seen>{{{1, 0, 3, 3}, 1, 1}}));
    EXPECT_EQ(list.RowText(1, 0), u"row 2");
    // Deleting the last row: no row takes the index, so selecting it finds nothing.
    EXPECT_TRUE(list.DeleteRow(2));
    // Three rows were left after the first deletion and two after this one, so index 2 is now past
    // the end for selecting and for deleting.
    EXPECT_FALSE(list.SetRowState(2, SelectedAndFocused, SelectedAndFocused));
    EXPECT_FALSE(list.DeleteRow(2));
    // Rows below a deletion move up with their states.
    EXPECT_TRUE(list.DeleteRow(0));
    // The selected row moves from 1 to 0 and takes its focus with it.
    EXPECT_EQ(list.FindNextRow(-1, RowState::Selected), 0);
    EXPECT_EQ(list.FocusRow(), 0);
    EXPECT_TRUE(list.DeleteAllRows());
    EXPECT_EQ(list.RowCount(), 0);
    EXPECT_EQ(list.FindNextRow(-1, RowState::Selected), -1);
    EXPECT_EQ(list.SelectedCount(), 0);
}

TEST(ListViewModel, AListenerMayChangeTheListDuringANotification) {
    ListViewModel list = Filled(4);
    list.SetRowState(0, SelectedAndFocused, SelectedAndFocused);
    Recorder recorder(list);
    recorder.then = [&](const ListRowChange&) { list.DeleteAllRows(); };
    // Row 0 loses its state, the listener empties the list, and row 2 is gone.
    EXPECT_FALSE(list.SetRowState(2, SelectedAndFocused, SelectedAndFocused));
    // The one record is the loss of row 0. The target has to be looked up again after a
    // notification, because the listener may have removed it.
    EXPECT_EQ(recorder.seen.size(), 1u);
    EXPECT_EQ(list.SelectedCount(), 0);

    ListViewModel many = Filled(5, {});
    many.SetRowState(-1, RowState::Selected, RowState::Selected);
    Recorder nested(many);
    // Row 4 disappears while the loop over all rows is at row 1. The loop must notice the smaller
    // count, so it goes on to rows 2 and 3 and stops there.
    nested.then = [&](const ListRowChange& change) {
        if (change.row == 1)
            many.DeleteRow(4);
    };
    EXPECT_TRUE(many.SetRowState(-1, 0, RowState::Selected));
    std::vector<int32_t> rows;
    for (const Recorder::Seen& seen : nested.seen)
        rows.push_back(seen.change.row);
    EXPECT_EQ(rows, (std::vector<int32_t>{0, 1, 2, 3}));
    // Row 4 was still selected when it was deleted, so the deletion itself has to take it out of
    // the count.
    EXPECT_EQ(many.SelectedCount(), 0);
}

TEST(ListViewModel, StylesAndMark) {
    ListViewModel list(SingleSelectionOptions);
    // The mask comes first, then the new bits, and the result is the style before the call. A mask
    // of 0 replaces the whole style.
    EXPECT_EQ(list.SetExtendedStyle(0, ListViewExStyle::FullRowSelect), 0u);
    EXPECT_TRUE(list.FullRowSelect());
    // The mask covers the bit 4 alone, so full-row select stays set.
    EXPECT_EQ(list.SetExtendedStyle(4, 4), ListViewExStyle::FullRowSelect);
    EXPECT_EQ(list.ExtendedStyle(), ListViewExStyle::FullRowSelect | 4u);
    list.SetExtendedStyle(0, 0); // mask 0 means every bit
    EXPECT_EQ(list.ExtendedStyle(), 0u);

    // Returns the mark that was set before, which is -1 at the start.
    EXPECT_EQ(list.SetSelectionMark(0), -1); // kept even for a list still empty
    EXPECT_EQ(list.SetSelectionMark(-1), 0);
    EXPECT_EQ(list.SelectionMark(), -1);
}

TEST(ListViewModel, KeysMoveSelectionAndFocusTogether) {
    // Ten rows, a view of five with a header: four rows to a page.
    struct Case {
        const char* name;
        int32_t focus; // -1: nothing focused yet
        int32_t top;
        ListKey key;
        int32_t target;
        int32_t newTop;
    };
    // Four rows to a page make 6 the largest top row. Page Down first goes to the bottom row in
    // view; from there it moves three rows, so that the old bottom row becomes the top: from 3 to
    // 6 with top 3. Page Up mirrors this, from 5 to 2. Near the ends the target stops at row 9 or
    // row 0.
    const Case cases[] = {
        {"down with no focus", -1, 0, ListKey::Down, 0, 0},
        {"up with no focus", -1, 0, ListKey::Up, 0, 0},
        {"down", 2, 0, ListKey::Down, 3, 0},
        {"down scrolls", 3, 0, ListKey::Down, 4, 1},
        {"up scrolls", 4, 4, ListKey::Up, 3, 3},
        {"up at the top stays", 0, 0, ListKey::Up, 0, 0},
        {"down at the end stays", 9, 6, ListKey::Down, 9, 6},
        {"home", 7, 6, ListKey::Home, 0, 0},
        {"end", 1, 0, ListKey::End, 9, 6},
        {"page down to the page's bottom", 1, 0, ListKey::PageDown, 3, 0},
        {"page down from the bottom", 3, 0, ListKey::PageDown, 6, 3},
        {"page down near the end", 8, 6, ListKey::PageDown, 9, 6},
        {"page up to the page's top", 7, 5, ListKey::PageUp, 5, 5},
        {"page up from the top", 5, 5, ListKey::PageUp, 2, 2},
        {"page up near the start", 1, 1, ListKey::PageUp, 0, 0},
    };
    for (const Case& c : cases) {
        ListViewModel list = Filled(10);
        list.SetViewRows(5);
        if (c.focus >= 0)
            list.SetRowState(c.focus, SelectedAndFocused, SelectedAndFocused);
        // Comes after the selection so that the case starts from its own top row, whatever the
        // earlier calls did to the view.
        list.ScrollTo(c.top);
        Recorder recorder(list);
        EXPECT_TRUE(list.Key(c.key)) << c.name;
        EXPECT_EQ(list.FocusRow(), c.target) << c.name;
        EXPECT_EQ(list.FindNextRow(-1, RowState::Selected), c.target) << c.name;
        EXPECT_EQ(list.SelectionMark(), c.target) << c.name;
        EXPECT_EQ(list.TopRow(), c.newTop) << c.name;
        // A key that leaves the focus where it was must not notify the parent. With no focus at
        // the start, row 0 counts as a change.
        EXPECT_EQ(recorder.seen.empty(), c.focus == c.target) << c.name;
    }
    ListViewModel empty(SingleSelectionOptions);
    // The key is taken even with no rows, and the focus stays at -1.
    EXPECT_TRUE(empty.Key(ListKey::Down));
    EXPECT_EQ(empty.FocusRow(), -1);
}

TEST(ListViewModel, KeysInAMultipleSelectionListSelectOneRow) {
    ListViewModel list = Filled(4, {});
    list.SetRowState(-1, RowState::Selected, RowState::Selected);
    list.SetRowState(1, RowState::Focused, RowState::Focused);
    // Down goes from the focused row 1 to row 2, and the other three rows lose their selection.
    list.Key(ListKey::Down);
    EXPECT_EQ(list.SelectedCount(), 1);
    EXPECT_EQ(list.FindNextRow(-1, RowState::Selected), 2);
}

TEST(ListViewModel, HitTestAndClick) {
    ListViewModel list = Filled(10);
    list.InsertColumn(0, {u"A", 30, ColumnAlign::Left}); // cells 0..9 at 3 units a cell
    list.InsertColumn(1, {u"B", 30, ColumnAlign::Left});
    list.SetViewRows(5); // header and four rows
    list.ScrollTo(3);
    struct Case {
        bool fullRow;
        int32_t x;
        int32_t y;
        int32_t row;
    };
    const Case cases[] = {
        {false, 0, 0, -1},                                        // the header
        {false, 0, 1, 3},   {false, 9, 4, 6},  {false, 0, 5, -1}, // below the view
        {false, 10, 1, -1}, // the second column only counts with full-row select
        {true, 10, 1, 3},   {true, -1, 1, -1},
    };
    for (const Case& c : cases) {
        // The mask is the same in both cases, so a case without full-row select clears what an
        // earlier case had set.
        list.SetExtendedStyle(ListViewExStyle::FullRowSelect,
                              c.fullRow ? ListViewExStyle::FullRowSelect : 0);
        EXPECT_EQ(list.HitTest(c.x, c.y, 3), c.row) << c.x << "," << c.y;
    }
    ListViewModel headless = Filled(3, {.singleSelection = true, .header = false});
    headless.SetViewRows(5);
    EXPECT_EQ(headless.HitTest(0, 0, 3), 0);
    EXPECT_EQ(headless.HitTest(0, 3, 3), -1); // below the last row

    Recorder recorder(list);
    list.Click(5);
    EXPECT_EQ(list.FindNextRow(-1, RowState::Selected), 5);
    EXPECT_EQ(list.FocusRow(), 5);
    EXPECT_EQ(list.SelectionMark(), 5);
    list.Click(-1); // a tap below the rows clears the selection and keeps the focus
    EXPECT_EQ(list.SelectedCount(), 0);
    EXPECT_EQ(list.FocusRow(), 5);
    // The last change takes row 5 from 3 to 1: the selection bit goes and the focus bit stays.
    EXPECT_EQ(recorder.seen.back().change, (ListRowChange{5, 3, 1, 2}));
}

TEST(ListViewModel, ScrollingStaysInsideTheRows) {
    ListViewModel list = Filled(10);
    list.SetViewRows(5);
    // The header takes one of the five lines.
    EXPECT_EQ(list.PageRows(), 4);
    EXPECT_EQ(list.VisibleRange(), (RowRange{0, 4}));
    // The top row stops at 6, where the last four of the ten rows fill the view. The end of a
    // range is the row after the last one shown.
    list.ScrollBy(100);
    EXPECT_EQ(list.VisibleRange(), (RowRange{6, 10}));
    list.ScrollBy(-2);
    EXPECT_EQ(list.TopRow(), 4);
    list.ScrollTo(-5);
    EXPECT_EQ(list.TopRow(), 0);
    // The view moves just far enough to show row 8 at its bottom, which makes the top 8 - 4 + 1 =
    // 5.
    list.EnsureVisible(8);
    EXPECT_EQ(list.VisibleRange(), (RowRange{5, 9}));
    // Deleting rows pulls the view back; a smaller view keeps the focus in sight.
    for (int i = 0; i < 4; ++i)
        list.DeleteRow(0);
    EXPECT_EQ(list.VisibleRange(), (RowRange{2, 6}));
    list.SetRowState(5, SelectedAndFocused, SelectedAndFocused);
    // One line is left below the header, and it has to show the focused row 5.
    list.SetViewRows(2);
    EXPECT_EQ(list.VisibleRange(), (RowRange{5, 6}));
    list.DeleteAllRows();
    EXPECT_EQ(list.VisibleRange(), (RowRange{0, 0}));
}

TEST(ListViewModel, LabelEditing) {
    ListViewModel list = Filled(3);
    // The rows are 0 to 2. The failed start must leave no edit open, and ending one then reports
    // row -1.
    EXPECT_FALSE(list.BeginLabelEdit(3));
    EXPECT_FALSE(list.Editing());
    EXPECT_EQ(list.EndLabelEdit(u"x").row, -1); // nothing to end

    ASSERT_TRUE(list.BeginLabelEdit(1));
    EXPECT_EQ(list.EditingRow(), 1);
    EXPECT_EQ(list.EditingInitialText(), u"row 1");
    // Ending an edit closes it and hands back the row and the new text. The list keeps its old
    // label until SetRowText is called.
    LabelEditEnd end = list.EndLabelEdit(u"Verbs");
    EXPECT_EQ(end.row, 1);
    EXPECT_FALSE(end.cancelled);
    EXPECT_EQ(end.text, u"Verbs");
    EXPECT_FALSE(list.Editing());
    EXPECT_EQ(list.RowText(1, 0), u"row 1"); // the parent decides what the row shows

    list.BeginLabelEdit(2);
    // A cancelled edit still tells which row it was for, but brings no text.
    end = list.CancelLabelEdit();
    EXPECT_EQ(end.row, 2);
    EXPECT_TRUE(end.cancelled);
    EXPECT_TRUE(end.text.empty());

    // The edited row moves with deletions above it and is lost with its own deletion.
    list.BeginLabelEdit(2);
    list.DeleteRow(0);
    EXPECT_EQ(list.EditingRow(), 1);
    list.DeleteRow(1);
    // After its row is deleted the edit stays open until it is ended, and the -1 it then reports
    // keeps the text from being given to another row.
    EXPECT_TRUE(list.Editing());
    EXPECT_EQ(list.EndLabelEdit(u"gone").row, -1);
}

} // namespace
} // namespace platform
