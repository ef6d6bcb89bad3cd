/*
 * Checks the line that names the working keys, first as text built from a context and a width,
 * then as drawn on the bottom row for a page with buttons, an empty menu bar and a done button.
 */
#include "shell_fixture.h"

#include "platform/controls/control_styles.h"
#include "platform/deviceshell/key_legend.h"
#include "platform/dialogs/dialog_template.h"

using namespace shelltest;

TEST(KeyLegendText, NamesTheKeysThatWorkAndDropsTheLeastNeededFirst) {
    struct Case {
        LegendContext context;
        int width;
        std::u16string legend;
    };
    // The whole legend of the third case would be 47 cells. Without Tab and Enter it is 24, which
    // fits in 30, while Enter alone would bring it to 37. In 3 cells not even "F2:ok" fits, so
    // nothing is left.
    const Case cases[] = {
        {{true, true, false, true},
         80,
         u"Tab:next  Enter:press  letter:button  F1:help  F10:menu  F2:ok"},
        {{false, false, true, false}, 80, u"Tab:next  Enter:press  F1:help  Esc:cancel"},
        {{true, true, false, false}, 30, u"F1:help  F10:menu  F2:ok"},
        {{true, true, false, false}, 3, u""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyLegend(c.context, c.width), c.legend);
}

// A page with three push buttons, which have shortcut letters.
class LetterTest : public ShellTest {
protected:
    LetterTest() {
        page = Page(u"Learn");
        int x = 3;
        int id = 10;
        for (const char16_t* caption : {u"Show answer", u"Excellent", u"Bad"}) {
            buttons.push_back(MakeWindow(
                0, ControlClass::Button, caption, Style::Child | Style::Visible | Style::TabStop, x,
                30, 72, 20, page, reinterpret_cast<MenuHandle>(static_cast<uintptr_t>(id++)),
                nullptr, nullptr));
            x += 78;
        }
    }
    WindowHandle page = nullptr;
    std::vector<WindowHandle> buttons;
};

TEST_F(LetterTest, TheBarsLegendFollowsTheWindow) {
    MenuBarRecord record;
    record.parent = page;
    record.flags = MenuBarRecordFlag::Empty;
    ASSERT_TRUE(ShellCreateMenuBar(&record));
    ShellShowDoneButton(page, 1);
    // Shortcut letters belong to dialogs; this plain window has none, and Enter presses the
    // focused button.
    SetFocus(buttons[0]);
    // These 37 characters start at column 42 and end at column 78, leaving the last cell of the
    // row free. The bar is empty, so F10 is not named.
    const std::string legend = "Tab:next  Enter:press  F1:help  F2:ok";
    EXPECT_EQ(Line(23).substr(80 - 1 - legend.size(), legend.size()), legend);
}
