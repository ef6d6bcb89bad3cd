/*
 * Checks an edit control's model by calling it directly and reading back its text, caret,
 * selection and layout. Make turns a marked string into a model, a test sends it keys, typed
 * characters, pasted text or clicks, and Marked turns the result back into a marked string that
 * can be compared with the expected one. Positions in the text count UTF-16 units, while columns
 * and caret cells count screen cells, so an emoji held in two units and a CJK character held in
 * one both take two cells. The layout tests set a small view size first, because wrapping,
 * scrolling and hit testing all depend on it.
 */
#include "platform/controls/edit_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

// States are written with markers: '|' is the caret and '^' the other end of the selection.
constexpr EditStyle SingleLineStyle{};
// wantReturn is off here, so a plain Enter is left to the dialog and Ctrl+Enter is the way to
// break a line. With autoHScroll on, long lines are not wrapped.
constexpr EditStyle Multi{.multiLine = true, .autoHScroll = true};
constexpr EditStyle MultiReturnStyle{.multiLine = true, .wantReturn = true, .autoHScroll = true};
// With autoHScroll left out, lines wrap at the width of the view. Tests that look at rows
// therefore depend on the number of columns they set.
constexpr EditStyle WrapStyle{.multiLine = true, .autoVScroll = true};
// wantReturn is on so that Enter gets as far as the read-only refusal and gives Handled. Without
// it the key would give Ignored, as it does for Multi.
constexpr EditStyle ReadOnlyStyle{.multiLine = true, .wantReturn = true, .readOnly = true};

// Builds a model from a marked string: u"a^bc|d" gives the text "abcd", anchor 1 and caret 3. The
// string needs a '|', since the caret otherwise stays at -1, which SetSelection does not take as a
// position. If a marker occurs twice, the last one counts.
EditModel Make(EditStyle style, std::u16string_view marked, int columns = 40, int rows = 10) {
    std::u16string text;
    int caret = -1;
    int anchor = -1;
    // Markers are not added to the text, so the size at the moment a marker is met is its position
    // in the unmarked text.
    for (char16_t unit : marked)
        if (unit == u'|')
            caret = static_cast<int>(text.size());
        else if (unit == u'^')
            anchor = static_cast<int>(text.size());
        else
            text.push_back(unit);
    EditModel edit(style);
    // The order matters: the size comes first so that the text is laid out for the wanted view,
    // and the selection comes last because SetText puts the caret back at 0.
    edit.SetViewSize(columns, rows);
    edit.SetText(text);
    // With no '^' both ends are the caret, which means no selection. An anchor of 0 is a real
    // position, hence the test for >= 0.
    edit.SetSelection(anchor >= 0 ? anchor : caret, caret);
    return edit;
}

// The reverse of Make, with '^' written just when something is selected. It is ambiguous for a
// text that itself holds '|' or '^', which is why the paste test compares text and caret
// separately.
std::u16string Marked(const EditModel& edit) {
    std::u16string out;
    const std::u16string& text = edit.Text();
    // The loop goes one step past the last unit, because the caret and the anchor may stand at the
    // very end of the text.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (edit.HasSelection() && i == edit.Anchor())
            out.push_back(u'^');
        // The anchor is tested before the caret, but the two markers can't meet at one position: a
        // selection has different ends.
        if (i == edit.Caret())
            out.push_back(u'|');
        if (i < text.size())
            out.push_back(text[i]);
    }
    return out;
}

// Makes a text printable in a failure message. Units from 0x80 up become decimal numbers, so
// U+0308 shows as <776> and U+1F600 as its two halves, <55357><56832>. Breaks and combining marks
// that would be invisible can then be told apart.
std::string Show(std::u16string_view text) {
    std::string out;
    for (char16_t unit : text)
        if (unit == u'\r')
            out += "\\r";
        else if (unit == u'\n')
            out += "\\n";
        else if (unit < 0x80)
            out.push_back(static_cast<char>(unit));
        else
            out += "<" + std::to_string(unit) + ">";
    return out;
}

// One key press on a fresh model. Both strings use the markers, so a single comparison covers the
// text, the caret and the selection.
struct KeyCase {
    const char* name;
    EditStyle style;
    std::u16string_view before;
    EditKey key;
    bool shift;
    bool ctrl;
    std::u16string_view after;
    // Changed means that the text was edited, Handled that the key was taken without an edit, and
    // Ignored that the key is left to the dialog.
    EditResult result;
};

TEST(EditModel, Keys) {
    using enum EditKey;
    // Handled is also expected where nothing moves, such as Left at the start, Backspace at the
    // start or an edit refused by a read-only model.
    const EditResult MovedResult = EditResult::Handled;
    const EditResult ChangedResult = EditResult::Changed;
    // Up and Down go by cells, not units. In "ab|c" the caret is at cell 2, and the first wide
    // character below fills cells 0 and 1, so the caret lands after it. From cell 1 the target
    // falls inside that character, and the caret lands before it. With a selection, Left and Right
    // without Shift go to its start or end instead of moving one further: u"a^bc|d" becomes
    // u"a|bcd".
    const KeyCase cases[] = {
        {"left over a pair", SingleLineStyle, u"a\U0001F600|b", Left, false, false,
         u"a|\U0001F600b", MovedResult},
        {"right over a pair", SingleLineStyle, u"a|\U0001F600b", Right, false, false,
         u"a\U0001F600|b", MovedResult},
        {"left over a line break", Multi, u"a\r\n|b", Left, false, false, u"a|\r\nb", MovedResult},
        {"right over a line break", Multi, u"a|\r\nb", Right, false, false, u"a\r\n|b",
         MovedResult},
        {"left at the start", SingleLineStyle, u"|ab", Left, false, false, u"|ab", MovedResult},
        {"backspace a pair", SingleLineStyle, u"a\U0001F600|b", Backspace, false, false, u"a|b",
         ChangedResult},
        {"delete a pair", SingleLineStyle, u"a|\U0001F600b", Delete, false, false, u"a|b",
         ChangedResult},
        {"backspace a line break", Multi, u"a\r\n|b", Backspace, false, false, u"a|b",
         ChangedResult},
        {"delete a line break", Multi, u"a|\r\nb", Delete, false, false, u"a|b", ChangedResult},
        {"CR LF is one character on one line too", SingleLineStyle, u"a\r\n|b", Backspace, false,
         false, u"a|b", ChangedResult},
        {"left over a letter and its accent", SingleLineStyle, u"nai\u0308|", Left, false, false,
         u"na|i\u0308", MovedResult},
        {"right over a letter and its accent", SingleLineStyle, u"na|i\u0308", Right, false, false,
         u"nai\u0308|", MovedResult},
        {"backspace a letter and its accent", SingleLineStyle, u"nai\u0308|", Backspace, false,
         false, u"na|", ChangedResult},
        {"delete a letter with two marks", SingleLineStyle, u"|e\u0301\u0323x", Delete, false,
         false, u"|x", ChangedResult},
        {"backspace a joined family", SingleLineStyle,
         u"a\U0001F468\u200D\U0001F469\u200D\U0001F467|", Backspace, false, false, u"a|",
         ChangedResult},
        {"backspace a skin tone with its hand", SingleLineStyle, u"\U0001F44B\U0001F3FD|",
         Backspace, false, false, u"|", ChangedResult},
        {"left over a flag", SingleLineStyle, u"\U0001F1E9\U0001F1EA\U0001F1EB\U0001F1F7|", Left,
         false, false, u"\U0001F1E9\U0001F1EA|\U0001F1EB\U0001F1F7", MovedResult},
        {"delete a syllable of jamo", SingleLineStyle, u"|\u1100\u1161\u11A8a", Delete, false,
         false, u"|a", ChangedResult},
        {"shift+right selects a heart with its selector", SingleLineStyle, u"|\u2764\uFE0Fa", Right,
         true, false, u"^\u2764\uFE0F|a", MovedResult},
        {"CR before a line break stays", Multi, u"a\r\r\n|b", Backspace, false, false, u"a\r|b",
         ChangedResult},
        {"backspace at the start", SingleLineStyle, u"|ab", Backspace, false, false, u"|ab",
         MovedResult},
        {"delete at the end", SingleLineStyle, u"ab|", Delete, false, false, u"ab|", MovedResult},
        {"backspace removes the selection", SingleLineStyle, u"a^bc|d", Backspace, false, false,
         u"a|d", ChangedResult},
        {"delete removes the selection", SingleLineStyle, u"a|bc^d", Delete, false, false, u"a|d",
         ChangedResult},
        {"left ends a selection at its start", SingleLineStyle, u"a^bc|d", Left, false, false,
         u"a|bcd", MovedResult},
        {"right ends a selection at its end", SingleLineStyle, u"a|bc^d", Right, false, false,
         u"abc|d", MovedResult},
        {"shift+right extends", SingleLineStyle, u"a|bc", Right, true, false, u"a^b|c",
         MovedResult},
        {"shift+left extends over a pair", SingleLineStyle, u"a\U0001F600|", Left, true, false,
         u"a|\U0001F600^", MovedResult},
        {"shift+end extends from the caret", SingleLineStyle, u"^a|bc", End, true, false, u"^abc|",
         MovedResult},
        {"home on a line", Multi, u"ab\r\ncd|e", Home, false, false, u"ab\r\n|cde", MovedResult},
        {"end on a line", Multi, u"a|b\r\ncd", End, false, false, u"ab|\r\ncd", MovedResult},
        {"ctrl+home", Multi, u"ab\r\ncd|", Home, false, true, u"|ab\r\ncd", MovedResult},
        {"ctrl+end", Multi, u"|ab\r\ncd", End, false, true, u"ab\r\ncd|", MovedResult},
        {"home on one line", SingleLineStyle, u"ab|c", Home, false, false, u"|abc", MovedResult},
        {"end on one line", SingleLineStyle, u"a|bc", End, false, false, u"abc|", MovedResult},
        {"up keeps the column", Multi, u"abc\r\nde|f", Up, false, false, u"ab|c\r\ndef",
         MovedResult},
        {"down to a shorter line", Multi, u"abc|\r\nd", Down, false, false, u"abc\r\nd|",
         MovedResult},
        {"up on the first line stays", Multi, u"a|bc\r\nd", Up, false, false, u"a|bc\r\nd",
         MovedResult},
        {"down on the last line stays", Multi, u"ab\r\nc|d", Down, false, false, u"ab\r\nc|d",
         MovedResult},
        {"down counts cells past a wide character", Multi, u"ab|c\r\n\u4E00\u4E01", Down, false,
         false, u"abc\r\n\u4E00|\u4E01", MovedResult},
        {"down into a wide character lands before it", Multi, u"a|bc\r\n\u4E00\u4E01", Down, false,
         false, u"abc\r\n|\u4E00\u4E01", MovedResult},
        {"shift+down extends", Multi, u"a|b\r\ncd", Down, true, false, u"a^b\r\nc|d", MovedResult},
        {"down on one line moves right", SingleLineStyle, u"a|b", Down, false, false, u"ab|",
         MovedResult},
        {"up on one line moves left", SingleLineStyle, u"a|b", Up, false, false, u"|ab",
         MovedResult},
        {"enter on one line goes to the dialog", SingleLineStyle, u"a|b", Enter, false, false,
         u"a|b", EditResult::Ignored},
        {"enter without want-return goes to the dialog", Multi, u"a|b", Enter, false, false, u"a|b",
         EditResult::Ignored},
        {"enter with want-return breaks the line", MultiReturnStyle, u"a|b", Enter, false, false,
         u"a\r\n|b", ChangedResult},
        {"enter replaces the selection", MultiReturnStyle, u"a^x|b", Enter, false, false,
         u"a\r\n|b", ChangedResult},
        {"ctrl+enter breaks the line anyway", Multi, u"a|b", Enter, false, true, u"a\r\n|b",
         ChangedResult},
        {"read-only refuses backspace", ReadOnlyStyle, u"ab|", Backspace, false, false, u"ab|",
         MovedResult},
        {"read-only refuses delete", ReadOnlyStyle, u"a^b|", Delete, false, false, u"a^b|",
         MovedResult},
        {"read-only refuses enter", ReadOnlyStyle, u"a|b", Enter, false, false, u"a|b",
         MovedResult},
        {"read-only still moves", ReadOnlyStyle, u"a|b", Right, false, false, u"ab|", MovedResult},
    };
    for (const KeyCase& c : cases) {
        // A new model for each case keeps a remembered column, a scroll position or a selection
        // from leaking into the next one.
        EditModel edit = Make(c.style, c.before);
        EXPECT_EQ(edit.Key(c.key, c.shift, c.ctrl), c.result) << c.name;
        // Both sides pass through Show so that a mismatch in accents or surrogates can be read in
        // the output. The name tells which row of the table failed.
        EXPECT_EQ(Show(Marked(edit)), Show(c.after)) << c.name;
    }
}

// The text holds four units but three characters, so a caret that moved by units would stop after
// three presses between the i and its accent.
TEST(EditModel, ThreeRightsCrossNaiWithACombiningAccent) {
    EditModel edit = Make(SingleLineStyle, u"|nai\u0308");
    for (int i = 0; i < 3; ++i)
        edit.Key(EditKey::Right);
    // The third press goes from unit 2 to unit 4, the size of the text.
    EXPECT_EQ(edit.Caret(), edit.Text().size());
    // The accent takes no cell of its own, as on the screen.
    EXPECT_EQ(edit.CaretCell(), (EditCaretCell{3, 0, true}));
    // Backspace takes both units of the last character, leaving two of the four.
    edit.Key(EditKey::Backspace);
    EXPECT_EQ(Show(edit.Text()), "na");
}

TEST(EditModel, EditsLandBetweenWholeCharacters) {
    // A mark typed after a letter joins it, and the caret stays after both.
    EditModel edit = Make(SingleLineStyle, u"nai|");
    // The caret goes from unit 3 to unit 4. The i and the mark now form one character from 2 to 4,
    // so no position between them is allowed.
    edit.Type(0x0308);
    EXPECT_EQ(Show(Marked(edit)), Show(u"nai\u0308|"));
    // A letter typed before a lone mark takes the mark; the caret goes after them.
    edit = Make(SingleLineStyle, u"|\u0308x");
    // Counting inserted units alone would leave the caret at 1, between the a and the mark that
    // now belongs to it. It has to move on to 2.
    edit.Type(U'a');
    EXPECT_EQ(Show(Marked(edit)), Show(u"a\u0308|x"));
    // A selection asked for inside a character snaps to its start.
    edit = Make(SingleLineStyle, u"|ai\u0308b");
    // The units are a=0, i=1, mark=2 and b=3, so 2 lies inside the accented i and both ends go
    // back to 1.
    edit.SetSelection(2, 2);
    EXPECT_EQ(edit.Anchor(), 1u);
    EXPECT_EQ(edit.Caret(), 1u);
}

// Moving up or down remembers the column the movement started from, so a short line in between
// does not pull the caret to the left for good.
TEST(EditModel, GoalColumnSurvivesAShortLine) {
    EditModel edit = Make(Multi, u"abcd|\r\nx\r\nabcdef");
    // The caret starts in column 4. The line "x" has one cell, so the caret stops at column 1
    // while 4 stays remembered.
    edit.Key(EditKey::Down);
    EXPECT_EQ(Marked(edit), u"abcd\r\nx|\r\nabcdef");
    // The third line is long enough again, and the caret returns to column 4.
    edit.Key(EditKey::Down);
    EXPECT_EQ(Marked(edit), u"abcd\r\nx\r\nabcd|ef");
    edit.Key(EditKey::Left); // any other move forgets the column
    // Left has moved the caret to column 3, which is now the remembered column. Two steps up pass
    // "x" again and end at column 3 of "abcd".
    edit.Key(EditKey::Up);
    edit.Key(EditKey::Up);
    EXPECT_EQ(Marked(edit), u"abc|d\r\nx\r\nabcdef");
}

TEST(EditModel, TypingReplacesTheSelection) {
    struct Case {
        EditStyle style;
        std::u16string_view before;
        // A whole code point, so that one call can bring a character that needs two units in the
        // text.
        char32_t ch;
        std::u16string_view after;
        EditResult result;
    };
    // Typing over a selection removes it first. In u"a^bc|d" two units go and the two units of the
    // emoji come in, so the caret stays at unit 3. A read-only model takes the character as
    // Handled and keeps the text.
    const Case cases[] = {
        {SingleLineStyle, u"a|b", U'x', u"ax|b", EditResult::Changed},
        {SingleLineStyle, u"a^bc|d", U'\U0001F600', u"a\U0001F600|d", EditResult::Changed},
        {Multi, u"a\r\n|", U'\u4E00', u"a\r\n\u4E00|", EditResult::Changed},
        {SingleLineStyle, u"a|", U'\t', u"a\t|", EditResult::Changed}, // control characters stay
        {ReadOnlyStyle, u"a|b", U'x', u"a|b", EditResult::Handled},
    };
    for (const Case& c : cases) {
        EditModel edit = Make(c.style, c.before);
        EXPECT_EQ(edit.Type(c.ch), c.result) << Show(c.before);
        EXPECT_EQ(Show(Marked(edit)), Show(c.after));
    }
}

// A lone LF, a lone CR and a CR LF pair are each stored as one CR LF. A single-line model takes
// the pasted text up to its first break.
TEST(EditModel, PasteIsOneStepWithLineBreaksMadeCrLf) {
    struct Case {
        EditStyle style;
        std::u16string_view before;
        std::u16string_view pasted;
        std::u16string_view after;
    };
    // In "a\r\r\nb" the first CR has no LF of its own and counts as one break, and the pair after
    // it as another, so an empty line appears. On a single line "1\n2" leaves "1", and "\r\nabc"
    // leaves nothing because the break comes first. Pasting an empty text still removes the
    // selection.
    const Case cases[] = {
        {Multi, u"x|y", u"1\n2\r\n3\r4", u"x1\r\n2\r\n3\r\n4|y"},
        {Multi, u"|", u"Dog|Der Hund\nCat|Die Katze\n", u"Dog|Der Hund\r\nCat|Die Katze\r\n|"},
        {Multi, u"|", u"a\r\r\nb", u"a\r\n\r\nb|"},
        {Multi, u"a^bc|d", u"X\nY", u"aX\r\nY|d"},
        {WrapStyle, u"|", u"\n\n", u"\r\n\r\n|"},
        {SingleLineStyle, u"x|y", u"1\n2", u"x1|y"},
        {SingleLineStyle, u"x|y", u"12\r\n3", u"x12|y"},
        {SingleLineStyle, u"x|y", u"\r\nabc", u"x|y"},
        {SingleLineStyle, u"x^ab|y", u"", u"x|y"},
        {ReadOnlyStyle, u"x|y", u"abc", u"x|y"},
    };
    for (const Case& c : cases) {
        EditModel edit = Make(c.style, c.before);
        edit.Paste(c.pasted);
        // The pasted text may hold '|' itself: the caret is the last marker.
        std::u16string after(c.after);
        // The units before the last '|' are all text, even if one of them is a '|', so the
        // marker's index is also the expected caret. Each expected string must therefore hold the
        // marker.
        size_t caret = after.rfind(u'|');
        // Removes just the marker, so that a '|' from the pasted text stays in the expected text.
        std::u16string text = after.substr(0, caret) + after.substr(caret + 1);
        EXPECT_EQ(Show(edit.Text()), Show(text)) << Show(c.pasted);
        EXPECT_EQ(edit.Caret(), caret) << Show(c.pasted);
        EXPECT_FALSE(edit.HasSelection());
    }
}

// SetSelection takes the anchor first and the caret second and keeps that order even if start is
// larger than end.
TEST(EditModel, SetSelectionStaysBetweenWholeCharacters) {
    // "a" pair CR LF "b": units a=0, pair=1..2, CR=3, LF=4, b=5.
    struct Case {
        int32_t start;
        int32_t end;
        size_t anchor;
        size_t caret;
    };
    // The text has 6 units, so 100 is cut to 6, and an end of -1 also means 6. Positions inside a
    // character go back to its start: 2 becomes 1, and 4, between CR and LF, becomes 3.
    const Case cases[] = {
        {2, 4, 1, 3},                 // inside the pair and inside the line break
        {0, -1, 0, 6},                // everything
        {3, 100, 3, 6}, {5, 0, 5, 0}, // backwards: the caret stays at end
        {100, 1, 6, 1},
    };
    for (const Case& c : cases) {
        EditModel edit = Make(Multi, u"|a\U0001F600\r\nb");
        edit.SetSelection(c.start, c.end);
        EXPECT_EQ(edit.Anchor(), c.anchor) << c.start << "," << c.end;
        EXPECT_EQ(edit.Caret(), c.caret) << c.start << "," << c.end;
    }
    EditModel edit = Make(SingleLineStyle, u"a^bc|d");
    // A start of -1 drops the selection and leaves the caret where it was, at 3. The end value of
    // 0 has no effect here.
    edit.SetSelection(-1, 0);
    EXPECT_EQ(Marked(edit), u"abc|d");
    edit.SelectAll();
    EXPECT_EQ(edit.SelectedText(), u"abcd");
}

TEST(EditModel, GetTextCopiesAtMostCountMinusOne) {
    struct Case {
        std::u16string_view text;
        // The size of the buffer in units, with the terminating NUL counted.
        int32_t maxCount;
        // The number of units written without the NUL, which is also the index of the NUL.
        int32_t copied;
        std::u16string_view result;
    };
    // For "a" and a pair, a count of 3 leaves room for two units, but the second would be half of
    // the pair, so one unit is copied. A count of 4 has room for all three.
    const Case cases[] = {
        {u"abc", 10, 3, u"abc"},
        {u"abc", 3, 2, u"ab"},
        {u"abc", 1, 0, u""},
        {u"a\r\nb", 10, 4, u"a\r\nb"}, // line breaks come back as CR LF
        {u"a\U0001F600", 3, 1, u"a"},  // the pair is not cut in half
        {u"a\U0001F600", 4, 3, u"a\U0001F600"},
    };
    for (const Case& c : cases) {
        EditModel edit(Multi);
        edit.SetText(c.text);
        // The filler shows which units were touched. Twelve units are enough for the largest count
        // in the table, which is 10.
        std::u16string buffer(12, u'#');
        EXPECT_EQ(edit.GetText(buffer.data(), c.maxCount), c.copied) << Show(c.text);
        // This view ends at the first NUL, so the comparison also shows that the copy was
        // terminated in the right place.
        EXPECT_EQ(std::u16string_view(buffer.data()), c.result);
        EXPECT_EQ(buffer[c.copied + 1], u'#'); // nothing written past the NUL
    }
    EditModel edit;
    edit.SetText(u"abc");
    char16_t untouched = u'#';
    // With a count of 0 there is no room even for the NUL, so the buffer must stay as it was.
    EXPECT_EQ(edit.GetText(&untouched, 0), 0);
    EXPECT_EQ(untouched, u'#');
}

// Cuts the visible rows out of the text by their begin and end, which are unit positions with end
// left out. Rows outside the view are missing, so a caller that wants the full layout must set a
// view tall enough.
std::vector<std::u16string> RowTexts(const EditModel& edit) {
    std::vector<std::u16string> out;
    for (const EditRow& row : edit.VisibleRows())
        out.push_back(std::u16string(edit.Text().substr(row.begin, row.end - row.begin)));
    return out;
}

TEST(EditModel, WrapsAtBlanksElseBetweenCharacters) {
    struct Case {
        std::u16string_view text;
        int columns;
        std::vector<std::u16string> rows;
    };
    // At 5 columns "hello" fills units 0 to 4, the blank at unit 5 belongs to no row's text, and
    // "world" starts at 6. In "ab cdefg" the blank still fits in the third cell and stays in its
    // row, while the next word, five cells wide, moves down whole. "ab" and a wide character need
    // four cells, so at 3 columns the row breaks before the wide one.
    const Case cases[] = {
        {u"hello world foo", 5, {u"hello", u"world", u"foo"}}, // the blank at the edge hangs
        {u"ab cdefg", 5, {u"ab ", u"cdefg"}},
        {u"abcdefgh", 3, {u"abc", u"def", u"gh"}},
        {u"ab\u4E00", 3, {u"ab", u"\u4E00"}}, // a wide character never straddles the edge
        {u"ab\r\n\r\ncd", 5, {u"ab", u"", u"cd"}},
        {u"ab\r\n", 5, {u"ab", u""}},
        {u"\U0001F600\U0001F600\U0001F600", 4, {u"\U0001F600\U0001F600", u"\U0001F600"}},
        {u"\u4E00", 1, {u"\u4E00"}}, // too wide for the view: kept, cut when drawn
    };
    for (const Case& c : cases) {
        EditModel edit(WrapStyle);
        edit.SetViewSize(c.columns, 10);
        edit.SetText(c.text);
        std::vector<std::u16string> rows = RowTexts(edit);
        // One column can't show a character two cells wide. The layout still counts the row, but
        // its visible part is empty, so the rows named in the case are not what VisibleRows gives.
        if (c.columns == 1) {
            // The row exists but nothing of it fits.
            EXPECT_EQ(edit.RowCount(), 1);
            EXPECT_EQ(rows, std::vector<std::u16string>{u""});
            continue;
        }
        EXPECT_EQ(rows, c.rows) << Show(c.text);
    }
}

TEST(EditModel, CaretCellWhileWrapping) {
    // Five columns give the rows "hello", "world" and "foo", of which the view shows two. The
    // caret at unit 5 would be in cell 5, outside the view, so it is drawn in cell 4.
    EditModel edit = Make(WrapStyle, u"hello| world foo", 5, 2);
    EXPECT_EQ(edit.CaretCell(), (EditCaretCell{4, 0, true})); // the last cell of a full row
    edit.Key(EditKey::Right);                                 // over the hanging blank
    EXPECT_EQ(edit.CaretCell(), (EditCaretCell{0, 1, true}));
    // End stops at unit 11, before the blank that hangs at the end of the second row.
    edit.Key(EditKey::End);
    EXPECT_EQ(Marked(edit), u"hello world| foo");
    // "foo" is three cells long, so the caret stops at its end, unit 15. With two rows in view the
    // top must become row 1, which puts the caret in the lower row.
    edit.Key(EditKey::Down); // the third row scrolls into view
    EXPECT_EQ(Marked(edit), u"hello world foo|");
    EXPECT_EQ(edit.FirstRow(), 1);
    EXPECT_EQ(edit.CaretCell(), (EditCaretCell{3, 1, true}));
    // Home goes to the start of the wrapped row, unit 12, although the line itself starts at 0.
    edit.Key(EditKey::Home);
    EXPECT_EQ(Marked(edit), u"hello world |foo");
}

TEST(EditModel, LongLinesScrollSideways) {
    struct Case {
        EditStyle style;
        std::u16string_view marked;
        int columns;
        int firstColumn;
        // The begin and end units that fit in the view, then the cell where the first of them is
        // drawn.
        EditRow row;
        int caretX;
    };
    // After "abcdefgh" the caret is at cell 8, and four columns show it in their last cell if the
    // view starts at 5. In the case with a wide character after "a", the caret is at cell 4 and
    // the view starts at 2, in the middle of that character. It is left out, and "b" from cell 3
    // is drawn in cell 1.
    const Case cases[] = {
        {SingleLineStyle, u"abcdefgh|", 4, 5, {5, 8, 0}, 3},
        {SingleLineStyle, u"abc|defgh", 4, 0, {0, 4, 0}, 3},
        {Multi, u"12345678\r\nab|", 4, 0, {0, 4, 0}, 2},
        // A wide character cut by the left edge is left out; the next one starts in cell 1.
        {SingleLineStyle, u"a\u4E00b|c", 3, 2, {2, 4, 1}, 2},
        // ... and one cut by the right edge too.
        {SingleLineStyle, u"|ab\u4E00", 3, 0, {0, 2, 0}, 0},
    };
    for (const Case& c : cases) {
        EditModel edit = Make(c.style, c.marked, c.columns, 3);
        EXPECT_EQ(edit.FirstColumn(), c.firstColumn) << Show(c.marked);
        // An assertion that ends the test, because the next line reads the first row.
        ASSERT_FALSE(edit.VisibleRows().empty());
        EXPECT_EQ(edit.VisibleRows()[0], c.row) << Show(c.marked);
        // The y is taken from the model itself, so this checks x and visibility alone. The row of
        // the caret differs between the cases.
        EXPECT_EQ(edit.CaretCell(), (EditCaretCell{c.caretX, edit.CaretCell().y, true}));
    }
    EditModel edit = Make(SingleLineStyle, u"abcdefgh|", 4, 1);
    edit.Key(EditKey::Home);
    EXPECT_EQ(edit.FirstColumn(), 0);
    EXPECT_EQ(edit.CaretCell(), (EditCaretCell{0, 0, true}));
}

TEST(EditModel, ScrollsVerticallyToTheCaret) {
    EditModel edit = Make(Multi, u"|0\r\n1\r\n2\r\n3\r\n4\r\n5", 10, 2);
    EXPECT_EQ(edit.RowCount(), 6);
    // The arguments are Shift, then Ctrl. Ctrl+End goes to the last of six rows, and a view of two
    // rows then starts at row 4.
    edit.Key(EditKey::End, false, true);
    EXPECT_EQ(edit.FirstRow(), 4);
    EXPECT_EQ(edit.VisibleRows(), (std::vector<EditRow>{{12, 13, 0}, {15, 16, 0}}));
    EXPECT_EQ(edit.CaretCell(), (EditCaretCell{1, 1, true}));
    // A page is the two rows of the view. The caret goes from row 5 to row 3 and the top from 4 to
    // 2, so the caret stays in the lower row on the screen.
    edit.Key(EditKey::PageUp);
    EXPECT_EQ(edit.FirstRow(), 2);
    EXPECT_EQ(edit.CaretCell(), (EditCaretCell{1, 1, true}));
    // Scrolling moves the view without the caret and stops at row 0. The caret stays in row 3,
    // outside the rows 0 and 1 now shown.
    edit.ScrollRows(-10);
    EXPECT_EQ(edit.FirstRow(), 0);
    EXPECT_FALSE(edit.CaretCell().visible);
    // The largest top is 4, six rows less the two in view.
    edit.ScrollRows(10);
    EXPECT_EQ(edit.FirstRow(), 4);
    // Text that shrinks pulls the view back.
    edit.SelectAll();
    // An empty text still has one row, from 0 to 0, so there is a place to draw the caret.
    edit.Key(EditKey::Delete);
    EXPECT_EQ(edit.FirstRow(), 0);
    EXPECT_EQ(edit.VisibleRows(), (std::vector<EditRow>{{0, 0, 0}}));
    // Pasting many lines at once leaves the caret on the last one, in view.
    edit.Paste(u"a\nb\nc\nd\n");
    EXPECT_EQ(edit.FirstRow(), 3);
    EXPECT_EQ(edit.CaretCell(), (EditCaretCell{0, 1, true}));
    // A new text starts at the top.
    edit.SetText(u"x\r\ny\r\nz");
    EXPECT_EQ(edit.FirstRow(), 0);
    EXPECT_EQ(edit.Caret(), 0u);
}

TEST(EditModel, ResizingRewrapsAndKeepsTheCaretInView) {
    EditModel edit = Make(WrapStyle, u"aaa bbb ccc|", 20, 1);
    EXPECT_EQ(edit.RowCount(), 1);
    // At 4 columns each word gets its own row. The caret is in row 2, and a view of one row has to
    // start there.
    edit.SetViewSize(4, 1);
    EXPECT_EQ(edit.RowCount(), 3);
    EXPECT_EQ(edit.FirstRow(), 2);
    EXPECT_EQ(edit.CaretCell(), (EditCaretCell{3, 0, true}));
}

TEST(EditModel, HitTest) {
    struct Case {
        EditStyle style;
        std::u16string_view text;
        int columns;
        int x;
        int y;
        size_t position;
    };
    // "ab cdefg" wraps into units 0 to 2 and 3 to 7. Past the end of the first row the answer is
    // 2, because position 3 already belongs to the start of the second row. Points outside the
    // view are brought to the nearest row or cell.
    const Case cases[] = {
        {WrapStyle, u"ab cdefg", 5, 1, 0, 1},
        {WrapStyle, u"ab cdefg", 5, 4, 0, 2}, // past a wrapped row: before its trailing blank
        {WrapStyle, u"ab cdefg", 5, 0, 1, 3},
        {WrapStyle, u"ab cdefg", 5, 9, 9, 8}, // below the text: the last row
        {WrapStyle, u"ab cdefg", 5, -3, 0, 0},
        {SingleLineStyle, u"\u4E00x", 10, 1, 0, 0}, // either cell of a wide character
        {SingleLineStyle, u"\u4E00x", 10, 2, 0, 1},
        {Multi, u"ab\r\ncd", 10, 5, 0, 2}, // past the end of a line: before its break
        {Multi, u"ab\r\ncd", 10, 1, 1, 5},
    };
    for (const Case& c : cases) {
        EditModel edit(c.style);
        edit.SetViewSize(c.columns, 3);
        edit.SetText(c.text);
        EXPECT_EQ(edit.HitTest(c.x, c.y), c.position) << Show(c.text) << " " << c.x << "," << c.y;
    }
    // A tap in a scrolled line counts from the scrolled-off part.
    EditModel edit = Make(SingleLineStyle, u"abcdefgh|", 4, 1);
    // The eight letters in four columns are scrolled to column 5, so cell 0 shows unit 5.
    edit.Click(0, 0);
    EXPECT_EQ(edit.Caret(), 5u);
    // The third argument extends the selection: the anchor stays at 5 and the caret goes to 5 + 2
    // = 7.
    edit.Click(2, 0, true);
    EXPECT_EQ(Marked(edit), u"abcde^fg|h");
}

int AllWide(char32_t) {
    return 2;
}

TEST(EditModel, TakesAWidthFunction) {
    EditModel edit = Make(WrapStyle, u"abcd|", 4, 3);
    EXPECT_EQ(edit.RowCount(), 1);
    // A new width function must lay out the text again. With two cells a letter, four columns hold
    // two letters, so one row becomes two, and the caret after the full second row is drawn in its
    // last cell.
    edit.SetWidthFunction(&AllWide);
    EXPECT_EQ(RowTexts(edit), (std::vector<std::u16string>{u"ab", u"cd"}));
    EXPECT_EQ(edit.CaretCell(), (EditCaretCell{3, 1, true}));
}

TEST(EditModel, FlagsAreKept) {
    EditModel edit(WrapStyle);
    EXPECT_TRUE(edit.Enabled());
    // Enabled and read-only are separate flags, and setting them leaves the style's wrapping as it
    // was.
    edit.SetEnabled(false);
    edit.SetReadOnly(true);
    EXPECT_FALSE(edit.Enabled());
    EXPECT_TRUE(edit.ReadOnly());
    EXPECT_TRUE(edit.Wraps());
    EXPECT_TRUE(edit.Style().autoVScroll);
}

} // namespace
} // namespace platform
