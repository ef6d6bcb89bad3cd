/*
 * Covers the shortcut letters of push buttons from choice to use: which letter each caption gets,
 * how the legend mentions them, how a typed letter becomes a command, and where the underline is
 * drawn. The fixture builds a page with three buttons and one field that claims typed characters,
 * so the same key can be tried with and without a focus that wants it.
 */
#include "shell_fixture.h"

#include "platform/controls/control_styles.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/shell/button_letters.h"
#include "platform/shell/key_legend.h"

using namespace shelltest;

TEST(ShortcutLetters, UniqueWithinTheWindowWordStartsFirst) {
    struct Case {
        std::vector<std::u16string> captions;
        std::vector<int> letters;
    };
    // Each result is an index into the caption, or -1 when no letter is left. Case does not
    // matter, so "a" finds "A" taken. Starts of later words come before inner letters: "Edit 3"
    // loses E to "Edit 2" and takes the 3 at index 5, not the d at index 1.
    const Case cases[] = {
        {{u"Show answer", u"Excellent", u"Average", u"Bad"}, {0, 0, 0, 0}},
        {{u"Save", u"Show", u"Sum"}, {0, 1, 1}},   // S, H, U
        {{u"Add all", u"Apply"}, {0, 1}},          // A, then P
        {{u"OK", u"Cancel", u"Clear"}, {0, 0, 1}}, // O, C, L
        {{u"A", u"a", u"-"}, {0, -1, -1}},
        {{u"Edit 2", u"Edit 3"}, {0, 5}},
        {{}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ChooseShortcutLetters(c.captions), c.letters);
}

TEST(KeyLegendText, NamesTheKeysThatWorkAndDropsTheLeastNeededFirst) {
    struct Case {
        LegendContext context;
        int width;
        std::u16string legend;
    };
    // The full legend is 63 characters long and fits in 80 columns. At width 30 whole entries are
    // dropped from the left until 24 characters remain.
    const Case cases[] = {
        {{true, true, false, true},
         80,
         u"Tab:next  Enter:press  key:underlined  F1:help  F10:menu  F2:ok"},
        {{false, false, true, false}, 80, u"Tab:next  Enter:press  F1:help  Esc:cancel"},
        {{true, true, false, false}, 30, u"F1:help  F10:menu  F2:ok"},
        {{true, true, false, false}, 3, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyLegend(c.context, c.width), c.legend);
}

namespace {

// A control that keeps typed characters for itself, as an edit box does.
LResult TakesCharsProc(Hwnd window, uint32_t message, WParam wParam, LParam lParam) {
    // This answer is what keeps a letter typed in the field from pressing a button; other messages
    // get the default handling.
    if (message == Msg::GetDialogCode)
        return DialogCode::WantChars;
    return DefWindowProc(window, message, wParam, lParam);
}

} // namespace

class LetterTest : public ShellTest {
protected:
    LetterTest() {
        WindowClass info;
        info.procedure = TakesCharsProc;
        info.className = u"TakesChars";
        // The class must be registered before the field is created from it by name below.
        RegisterClass(&info);
        page = Page(u"Learn");
        int x = 3;
        int id = 10;
        for (const char16_t* caption : {u"Show answer", u"Excellent", u"Bad"}) {
            buttons.push_back(CreateWindowEx(
                0, ControlClass::Button, caption, Style::Child | Style::Visible | Style::TabStop, x,
                30, 72, 20, page, reinterpret_cast<Hmenu>(static_cast<uintptr_t>(id++)), nullptr,
                nullptr));
            x += 78;
        }
        field = CreateWindowEx(0, u"TakesChars", u"", Style::Child | Style::Visible, 3, 100, 100,
                               20, page, reinterpret_cast<Hmenu>(static_cast<uintptr_t>(20)),
                               nullptr, nullptr);
    }
    Hwnd page = nullptr;
    Hwnd field = nullptr;
    std::vector<Hwnd> buttons;
};

TEST_F(LetterTest, ALetterPressesItsButtonUnlessTheFocusTakesCharacters) {
    EnableWindow(buttons[2], false);
    // The lower-case e presses Excellent (id 11) and the upper-case S presses Show answer (id 10),
    // in the order typed.
    frontend.QueueText("eSxb");
    Run();
    std::vector<uint16_t> ids;
    for (const Command& c : Commands())
        ids.push_back(c.id);
    EXPECT_EQ(ids, (std::vector<uint16_t>{11, 10})); // "b" is disabled, "x" names none

    Commands().clear();
    SetFocus(field);
    frontend.QueueText("e");
    // Ctrl with the letter must not press the button either.
    frontend.QueueChar(U'e', ModCtrl);
    Run();
    EXPECT_TRUE(Commands().empty());
}

TEST_F(LetterTest, TheLetterIsUnderlinedOnScreen) {
    // The returned text is not used; the call is there to bring the screen up to date before its
    // cells are read.
    Line(0);
    const CellGrid& grid = system.Screen();
    int underlined = 0;
    std::string letters;
    // The scan runs from left to right, so the letters come out in the order of the buttons.
    for (int x = 0; x < grid.Width(); ++x)
        if (grid.At(x, 3).attrs & AttrUnderline) {
            ++underlined;
            letters += static_cast<char>(grid.At(x, 3).ch);
        }
    EXPECT_EQ(letters, "SEB");
}

TEST_F(LetterTest, TheBarsLegendFollowsTheWindow) {
    MenuBarRecord record;
    record.parent = page;
    record.flags = MenuBarRecordFlag::Empty;
    ASSERT_TRUE(ShellCreateMenuBar(&record));
    ShellShowDoneButton(page, 1);
    const std::string legend = "Tab:next  Enter:press  key:underlined  F1:help  F2:ok";
    // With 53 characters the legend starts at column 80 - 1 - 53 = 26 and leaves the last column
    // free.
    EXPECT_EQ(Line(23).substr(80 - 1 - legend.size(), legend.size()), legend);
}
