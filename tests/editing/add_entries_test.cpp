/*
 * Runs the Add Entries dialog on small courses and checks what ends up in them. Each test fills
 * the course through the fixture, opens the dialog with a text in its box and reads the lesson
 * back as pairs of sides. The case tables share one loop in which Fill sets up the course anew, so
 * no case sees the entries of the one before. Together they fix how a text is split, where buffers
 * cut it, which lesson receives the result and that entries own their strings.
 */
#include "editing_fixture.h"

#include "model/string_heap.h"

namespace test {
namespace {

using Pairs = std::vector<std::pair<std::u16string, std::u16string>>;

// A text for the box and the pairs it should add, in order; pairs that the lesson already held are
// not listed.
struct ParseCase {
    const char* name;
    std::u16string text;
    Pairs added;
};

std::u16string Repeat(char16_t c, size_t n) {
    return std::u16string(n, c);
}

class AddEntriesTest : public EditingTest {
protected:
    // One dialog object serves all cases of a test, so text left in its buffers by one case would
    // show up in the next.
    AddEntriesDialog dialog;
};

TEST_F(AddEntriesTest, LinesBecomeEntriesOfTheCurrentLesson) {
    // The first bar of a line splits it, so "a|b|c" gives "a" and "b|c". A carriage return goes
    // only when it stands right before the line feed: "a|b\r\r\n" keeps one, and B is "b\r".
    const ParseCase cases[] = {
        {"two typed lines",
         u"Dog|Der Hund\r\nCat|Die Katze",
         {{u"Dog", u"Der Hund"}, {u"Cat", u"Die Katze"}}},
        {"second bar belongs to B", u"a|b|c", {{u"a", u"b|c"}}},
        {"lines without two sides add nothing", u"|x\r\nx|\r\nnone\r\n\r\n\r\n|\r\n", {}},
        {"blanks are kept", u" |b\r\na | b", {{u" ", u"b"}, {u"a ", u" b"}}},
        {"line feed alone separates lines", u"a|b\nc|d", {{u"a", u"b"}, {u"c", u"d"}}},
        {"carriage return inside a line stays", u"x|y\rz|w", {{u"x", u"y\rz|w"}}},
        {"only the last of two carriage returns goes", u"a|b\r\r\n", {{u"a", u"b\r"}}},
        {"trailing break adds no entry", u"a|b\r\n", {{u"a", u"b"}}},
        {"last line without break is used", u"a|b\r\nc|d", {{u"a", u"b"}, {u"c", u"d"}}},
        {"empty box", u"", {}},
        {"texts beyond the basic plane",
         u"\U0001F600|\u00FC\u00DF",
         {{u"\U0001F600", u"\u00FC\u00DF"}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The lesson already holds one entry, which shows that new ones are appended behind it.
        Fill({{u"Old", {{u"keep", u"me"}}}}, 0);
        EXPECT_EQ(AddEntries(dialog, c.text), 1);
        Pairs expected{{u"keep", u"me"}};
        expected.insert(expected.end(), c.added.begin(), c.added.end());
        EXPECT_EQ(Sides(0), expected);
        // Starts at 1 to skip the entry that was there before.
        for (int32_t i = 1; i < course->LessonAt(0)->EntryCount(); ++i) {
            const Entry* entry = course->LessonAt(0)->EntryAt(i);
            EXPECT_EQ(entry->score, 0);
            EXPECT_EQ(Text(entry->scoreText), u"0");
        }
    }
}

TEST_F(AddEntriesTest, OverLongInputIsCutAtEachBuffersLimit) {
    // The limits count characters: "a|" takes 2 of a line's 1599, which leaves 1597 for B, and the
    // cut rest does not become a line of its own. In the last case the first line and its line
    // feed fill 15998 characters, so only "c" of the second line fits into 15999; without its bar
    // it adds nothing.
    const ParseCase cases[] = {
        {"line cut to 1599 characters",
         u"a|" + Repeat(u'b', 3000) + u"\r\nc|d",
         {{u"a", Repeat(u'b', 1597)}, {u"c", u"d"}}},
        {"bar beyond the line's limit", Repeat(u'a', 1700) + u"|b\r\nc|d", {{u"c", u"d"}}},
        {"A side cut to 799 characters", Repeat(u'a', 1000) + u"|b", {{Repeat(u'a', 799), u"b"}}},
        {"line of exactly 1599 characters and its carriage return",
         u"a|" + Repeat(u'b', 1597) + u"\r\n",
         {{u"a", Repeat(u'b', 1597)}}},
        {"text beyond 15999 characters is ignored",
         u"a|" + Repeat(u'b', 15995) + u"\nc|d",
         {{u"a", Repeat(u'b', 1597)}}},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        Fill({{u"Only", {}}}, 0);
        EXPECT_EQ(AddEntries(dialog, c.text), 1);
        EXPECT_EQ(Sides(0), c.added);
    }
}

TEST_F(AddEntriesTest, CancelAddsNothing) {
    Fill({{u"Only", {}}}, 0);
    EXPECT_EQ(AddEntries(dialog, u"a|b", 2), 2);
    EXPECT_TRUE(Sides(0).empty());
}

TEST_F(AddEntriesTest, BoxStartsEmptyAndInputPanelIsUp) {
    Fill({{u"Only", {}}}, 0);
    // This first run leaves a text in the box, so the second opening shows that it is emptied.
    AddEntries(dialog, u"a|b");
    dialog.course = course.get();
    // Starts as a text that the box cannot hold here, so a step that never ran is not taken for an
    // empty box.
    std::u16string seen = u"unread";
    bool panelUp = false;
    Step([&] {
        seen = ItemText(dialog.GetHandle(), AddEntriesDialog::TextBoxId);
        panelUp = InputPanelUp();
        Command(dialog.GetHandle(), 2);
    });
    dialog.DoModal(AddEntriesDialog::TemplateId, mainWindow.GetHandle());
    EXPECT_EQ(seen, u"");
    EXPECT_TRUE(panelUp);
}

// Without a current lesson the entries go to a new lesson "Lesson1" at the end, which becomes
// current; nothing is made when no line gives an entry.
TEST_F(AddEntriesTest, WithoutCurrentLessonANewLessonReceivesTheEntries) {
    struct Case {
        const char* name;
        std::vector<LessonText> lessons;
        int32_t current;
        std::u16string text;
        std::vector<std::u16string> names;
        int32_t expectedCurrent;
    };
    // An index of -1 or one past the end both count as no current lesson: with one lesson and
    // current 4, the new lesson lands at index 1.
    const Case cases[] = {
        {"no lessons", {}, -1, u"a|b", {u"Lesson1"}, 0},
        {"lessons but none current",
         {{u"L0", {}}, {u"L1", {}}},
         -1,
         u"a|b",
         {u"L0", u"L1", u"Lesson1"},
         2},
        {"current past the end", {{u"L0", {}}}, 4, u"a|b", {u"L0", u"Lesson1"}, 1},
        {"nothing to add makes no lesson", {}, -1, u"no bar\r\n", {}, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill(c.lessons, c.current);
        EXPECT_EQ(AddEntries(dialog, c.text), 1);
        EXPECT_EQ(LessonNames(), c.names);
        EXPECT_EQ(course->currentLesson, c.expectedCurrent);
        if (c.expectedCurrent >= 0) {
            EXPECT_EQ(Sides(c.expectedCurrent), (Pairs{{u"a", u"b"}}));
        }
    }
}

TEST_F(AddEntriesTest, EntriesAreCopiesInTheStringHeap) {
    Fill({{u"Only", {}}}, 0);
    const size_t before = StringHeap::BlockCount();
    AddEntries(dialog, u"a|b\r\nc|d");
    // Two entries with two sides each make four blocks; the score texts add none.
    EXPECT_EQ(StringHeap::BlockCount(), before + 4);
    const Entry* entry = course->LessonAt(0)->EntryAt(0);
    EXPECT_NE(entry->textA, dialog.partA);
}

} // namespace
} // namespace test
