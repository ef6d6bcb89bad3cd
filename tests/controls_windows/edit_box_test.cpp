/*
 * Tests the edit box inside a real dialog, from key presses to the text it holds, the
 * notifications its parent gets and the cells drawn. Box builds the dialog for a given style;
 * input is then queued on the simulated terminal, and nothing reaches the box until Pump runs the
 * queue. The recorder gathers the commands and colour queries the dialog receives, and it is
 * cleared where one test runs several cases against it. Those cases also destroy their dialog
 * before the next is built.
 */
#include "fixture.h"

#include "platform/controls/edit_messages.h"

using namespace platform;

namespace {

constexpr uint32_t Item = Style::Visible | Style::TabStop | Style::Border;
constexpr uint32_t Single = Item | EditBoxStyle::AutoHScroll;
// Without AutoHScroll long lines wrap, and without WantReturn a plain Enter goes to the dialog.
// MultiReturn below has both flags.
constexpr uint32_t MultiWrap = Item | EditBoxStyle::MultiLine | EditBoxStyle::AutoVScroll;
constexpr uint32_t MultiReturn = Item | EditBoxStyle::MultiLine | EditBoxStyle::AutoVScroll |
                                 EditBoxStyle::AutoHScroll | EditBoxStyle::WantReturn;

// The box under test is 100; a button 1 stands for the dialog's Enter.
std::vector<DialogItemTemplate> Items(uint32_t style) {
    // The second edit box follows the button, so Tab from the button has a box to enter.
    return {
        {ControlClass::Edit, 100, u"", 5, 5, 150, 40, style},
        {ControlClass::Button, 1, u"OK", 5, 60, 40, 14, Style::Visible | Style::TabStop},
        {ControlClass::Edit, 101, u"", 5, 80, 150, 14, Single},
    };
}

class EditBoxTest : public test::ControlsTest {
protected:
    WindowHandle Box(uint32_t style) {
        items = Items(style);
        Dialog(items);
        // A disabled window takes no focus, so the focus is set only for the other styles.
        if (!(style & Style::Disabled))
            SetFocus(Item(100));
        return Item(100);
    }
    std::vector<DialogItemTemplate> items;
};

// One step of user input. Text and Paste use text, Key uses key and modifiers, and Chord uses ch
// and modifiers; the remaining fields keep their defaults.
struct Input {
    enum Kind { Text, Key, Paste, Chord } kind;
    std::string text;
    // The enumerator Key above hides the type of that name inside this struct, hence the qualified
    // name.
    platform::Key key = platform::Key::None;
    uint8_t modifiers = ModNone;
    char32_t ch = 0;
};
Input T(std::string text) {
    return {Input::Text, std::move(text)};
}
Input K(platform::Key key, uint8_t modifiers = ModNone) {
    return {Input::Key, {}, key, modifiers};
}
Input P(std::string text) {
    return {Input::Paste, std::move(text)};
}
// A character with Ctrl or Alt, as the terminal's decoder delivers it.
Input C(char32_t ch, uint8_t modifiers) {
    return {Input::Chord, {}, platform::Key::Char, modifiers, ch};
}

struct TypingCase {
    const char* name;
    uint32_t style;
    std::vector<Input> inputs;
    // Line breaks are expected as CR LF, whether they were typed or pasted as CR, LF or both.
    std::u16string text;
    bool dialogEnter; // command 1 reached the dialog
};

TEST_F(EditBoxTest, TypingKeysAndPasteThroughTheDialogLoop) {
    using platform::Key;
    // Some cases step by step. Backspace and delete: two Lefts in "abcd" put the caret before c,
    // Backspace takes b and Delete takes c, leaving "ad". Up and down: the caret stands after c,
    // Up keeps column 1, X makes "aXb" and moves to column 2, and Down lands at the end of "cd".
    // Terminal paste: after the cut, pasting "1" also fills the clipboard, so Ctrl+V adds a second
    // 1 and not "abc". Ctrl+W takes "three" and Alt+D takes "one", which leaves both spaces around
    // "two".
    const TypingCase cases[] = {
        {"typing", Single, {T("abc")}, u"abc", false},
        {"backspace and delete",
         Single,
         {T("abcd"), K(Key::Left), K(Key::Left), K(Key::Backspace), K(Key::Delete)},
         u"ad",
         false},
        {"home and end",
         Single,
         {T("bc"), K(Key::Home), T("a"), K(Key::End), T("d")},
         u"abcd",
         false},
        {"shift selects, typing replaces",
         Single,
         {T("abc"), K(Key::Left, ModShift), K(Key::Left, ModShift), T("X")},
         u"aX",
         false},
        {"wide and paired characters", Single, {T("日本😀"), K(Key::Backspace)}, u"日本", false},
        {"enter in a single-line box is the dialog's", Single, {T("a"), K(Key::Enter)}, u"a", true},
        {"enter without want-return is the dialog's",
         MultiWrap,
         {T("a"), K(Key::Enter), T("b")},
         u"ab",
         true},
        {"ctrl+enter breaks the line without want-return",
         MultiWrap,
         {T("a"), K(Key::Enter, ModCtrl), T("b")},
         u"a\r\nb",
         false},
        {"want-return keeps enter", MultiReturn, {T("a"), K(Key::Enter), T("b")}, u"a\r\nb", false},
        {"up and down between lines",
         MultiReturn,
         {T("ab"), K(Key::Enter), T("cd"), K(Key::Left), K(Key::Up), T("X"), K(Key::Down), T("Y")},
         u"aXb\r\ncdY",
         false},
        {"paste many lines",
         MultiReturn,
         {T("<"), P("one\ntwo\r\nthree\r"), T(">")},
         u"<one\r\ntwo\r\nthree\r\n>",
         false},
        {"paste into a single-line box keeps the first line",
         Single,
         {P("one\ntwo")},
         u"one",
         false},
        {"chords type nothing; alt+b goes back a word",
         MultiReturn,
         {T("cat|Katze"), C(U'a', ModCtrl), C(U'e', ModCtrl), C(U'b', ModCtrl), C(U'f', ModCtrl),
          C(U'k', ModCtrl), C(U'x', ModAlt), C(U'b', ModAlt), T("die ")},
         u"cat|die Katze",
         false},
        {"no chord is text",
         Single,
         {C(U'ö', ModAlt), C(U' ', ModCtrl), C(U'_', ModCtrl), C(U'Q', ModCtrl | ModShift)},
         u"",
         false},
        {"ctrl+a selects all, typing replaces it",
         Single,
         {T("Words"), C(U'a', ModCtrl), T("Tiere")},
         u"Tiere",
         false},
        {"ctrl+c and ctrl+v through the clipboard",
         Single,
         {T("ab"), K(Key::Left, ModShift), C(U'c', ModCtrl), K(Key::End), C(U'v', ModCtrl)},
         u"abb",
         false},
        {"ctrl+x, and a terminal paste replaces the clipboard",
         Single,
         {T("abc"), C(U'a', ModCtrl), C(U'x', ModCtrl), P("1"), C(U'v', ModCtrl)},
         u"11",
         false},
        {"ctrl+z and ctrl+y",
         Single,
         {T("one two"), C(U'z', ModCtrl), C(U'z', ModCtrl), C(U'y', ModCtrl)},
         u"one ",
         false},
        {"ctrl+w and alt+d",
         Single,
         {T("one two three"), C(U'w', ModCtrl), K(Key::Home), C(U'd', ModAlt)},
         u" two ",
         false},
    };
    for (const TypingCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder lives through all the cases, so an Enter left from an earlier one would
        // count for this one.
        recorder.commands.clear();
        const WindowHandle box = Box(c.style);
        for (const Input& input : c.inputs)
            if (input.kind == Input::Text)
                frontend.QueueText(input.text);
            else if (input.kind == Input::Key)
                frontend.QueueKey(input.key, input.modifiers);
            else if (input.kind == Input::Chord)
                frontend.QueueChar(input.ch, input.modifiers);
            else
                frontend.QueuePaste(input.text);
        Pump();
        EXPECT_EQ(Text(box), c.text);
        // Searched for, not compared whole, because the box's own change notifications are
        // recorded in the same list.
        const bool enter = std::find(recorder.commands.begin(), recorder.commands.end(),
                                     test::Command{1, 0}) != recorder.commands.end();
        EXPECT_EQ(enter, c.dialogEnter);
        DestroyWindow(dialog);
    }
}

TEST_F(EditBoxTest, UserChangesNotifyTheParentAndProgramChangesDoNot) {
    const WindowHandle box = Box(Single);
    SetWindowText(box, u"set by the program");
    EXPECT_TRUE(recorder.commands.empty());
    frontend.QueueText("x");
    frontend.QueueKey(Key::Left); // a move is no change
    // Removes the x just typed, since Left put the caret before it. That makes two changes in all,
    // one for the typing and one here.
    frontend.QueueKey(Key::Delete);
    Pump();
    const std::vector<test::Command> expected = {{100, EditNotify::Changed},
                                                 {100, EditNotify::Changed}};
    EXPECT_EQ(recorder.commands, expected);
}

TEST_F(EditBoxTest, GetTextHonoursTheMaximumCount) {
    const WindowHandle box = Box(MultiReturn);
    SetWindowText(box, u"hello\r\nworld");
    struct Case {
        int maxCount;
        int copied;
        std::u16string text;
    };
    // The maximum counts the closing NUL. The text has 5 + 2 + 5 = 12 units, so 13 holds it whole,
    // 6 leaves room for "hello" and 1 for the NUL alone.
    const Case cases[] = {
        {100, 12, u"hello\r\nworld"}, {13, 12, u"hello\r\nworld"}, {6, 5, u"hello"}, {1, 0, u""}};
    for (const Case& c : cases) {
        char16_t buffer[100];
        // The filler makes a write past the NUL visible: the unit after it must still be '#'.
        std::fill(std::begin(buffer), std::end(buffer), u'#');
        EXPECT_EQ(GetWindowText(box, buffer, c.maxCount), c.copied) << c.maxCount;
        EXPECT_EQ(std::u16string(buffer), c.text);
        EXPECT_EQ(buffer[c.copied + 1], u'#') << "nothing written past the count";
    }
    EXPECT_EQ(SendMessage(box, Msg::GetTextLength, 0, 0), 12);
    // A pair is never cut in half.
    SetWindowText(box, u"a😀");
    char16_t buffer[3];
    // The text is three units, a and a surrogate pair. Three places less the NUL leave two, which
    // would split the pair, so only a is copied.
    EXPECT_EQ(GetWindowText(box, buffer, 3), 1);
}

struct StateCase {
    const char* name;
    uint32_t style;
    uint32_t colourQuery;
    bool focusable;
    bool editable;
    Rgb text;
};

TEST_F(EditBoxTest, DisabledAndReadOnlyBoxesAskForStaticColoursAndTakeNoText) {
    const StateCase cases[] = {
        {"disabled", MultiWrap | Style::Disabled, Msg::CtlColorStatic, false, false,
         Rgb{128, 128, 128}},
        {"read-only", MultiWrap | EditBoxStyle::ReadOnly, Msg::CtlColorStatic, true, false,
         Rgb{0, 0, 0}},
        // Shown text that takes no focus (the question and answer): plain ink, not grey.
        {"disabled read-only", MultiWrap | EditBoxStyle::ReadOnly | Style::Disabled,
         Msg::CtlColorStatic, false, false, Rgb{0, 0, 0}},
        {"editable", MultiWrap, Msg::CtlColorEdit, true, true, Rgb{0, 0, 0}},
    };
    for (const StateCase& c : cases) {
        SCOPED_TRACE(c.name);
        recorder.colourQueries.clear();
        const WindowHandle box = Box(c.style);
        // With the focus on the button, only the tap below can bring it to the box.
        SetFocus(Item(1));
        SetWindowText(box, u"question");
        Pump();
        // An assertion that ends the test, because back() on an empty list is undefined.
        ASSERT_FALSE(recorder.colourQueries.empty());
        EXPECT_EQ(recorder.colourQueries.back(), c.colourQuery);
        // A tap, typing and a paste.
        const Point cell = CellOf(box, 3, 0);
        frontend.QueueClick(cell.x, cell.y);
        frontend.QueueText("x");
        frontend.QueuePaste("y");
        Pump();
        EXPECT_EQ(GetFocus() == box, c.focusable);
        EXPECT_EQ(Text(box), c.editable ? u"quxyestion" : u"question");
        // The cell to the left shows the u, which neither the typing nor the caret touches, so its
        // colour is that of plain text in each case.
        EXPECT_EQ(system.Screen().At(cell.x - 1, cell.y).fg, c.text);
        if (!c.focusable) {
            EXPECT_EQ(system.Screen().At(cell.x, cell.y).attrs & AttrReverse, 0) << "no caret";
        }
        DestroyWindow(dialog);
    }
}

TEST_F(EditBoxTest, TapPlacesTheCaretAndTheCaretShowsReversed) {
    const WindowHandle box = Box(Single);
    SetWindowText(box, u"abcdef");
    Pump();
    // The border takes the first column; the text starts one cell in.
    const Point cell = CellOf(box, 1 + 3, 0);
    frontend.QueueClick(cell.x, cell.y);
    Pump();
    EXPECT_EQ(GetFocus(), box);
    EXPECT_EQ(system.Screen().At(cell.x, cell.y).ch, U'd');
    EXPECT_NE(system.Screen().At(cell.x, cell.y).attrs & AttrReverse, 0);
    frontend.QueueText("X");
    Pump();
    EXPECT_EQ(Text(box), u"abcXdef");
    // The terminal's cursor follows the caret while the box has the focus.
    system.FlushScreen();
    // Typing X moved the caret one cell to the right of the tapped one.
    EXPECT_EQ(system.Screen().GetCursor(), (CellGrid::Cursor{true, cell.x + 1, cell.y}));
    SetFocus(Item(1));
    system.FlushScreen();
    EXPECT_FALSE(system.Screen().GetCursor().visible);
}

TEST_F(EditBoxTest, TabIntoTheBoxSelectsItsText) {
    Box(Single);
    SetWindowText(Item(101), u"replace me");
    SetFocus(Item(1));
    frontend.QueueKey(Key::Tab);
    // Replaces the whole text only if Tab selected it; otherwise the old words would remain beside
    // the new one.
    frontend.QueueText("new");
    Pump();
    EXPECT_EQ(GetFocus(), Item(101));
    EXPECT_EQ(Text(Item(101)), u"new");
}

} // namespace
