// The program's dialog templates on the 80 x 24 screen: every item inside its dialog and every
// text whole within its item's cells.

#include "page_fixture.h"

#include "platform/controls/control_styles.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/render/geometry.h"
#include "platform/render/text_cells.h"
#include "resources/dialogs.h"

#include <string_view>

namespace {

// Cells of an item: its pixel rectangle mapped as the screen maps it.
platform::Rect ItemCells(const platform::DialogItemTemplate& item) {
    const platform::Rect pixels{platform::DialogUnitsToPixelsX(item.x),
                                platform::DialogUnitsToPixelsY(item.y),
                                platform::DialogUnitsToPixelsX(item.x + item.cx),
                                platform::DialogUnitsToPixelsY(item.y + item.cy)};
    return platform::PixelsToCells(pixels);
}

// The widest line of a text, in cells.
int WidestLine(std::u16string_view text) {
    int widest = 0;
    while (!text.empty()) {
        const size_t end = text.find(u"\r\n");
        widest = std::max(widest, platform::TextWidthCells(text.substr(0, end)));
        text = end == std::u16string_view::npos ? u"" : text.substr(end + 2);
    }
    return widest;
}

} // namespace

TEST(ProgramDialogs, EveryItemFitsItsDialogAndShowsItsWholeText) {
    ASSERT_EQ(ProgramDialogs().size(), 5u);
    for (const platform::DialogResource& resource : ProgramDialogs()) {
        const platform::DialogTemplate& dialog = *resource.dialog;
        for (const platform::DialogItemTemplate& item : dialog.items) {
            SCOPED_TRACE(testing::Message() << "dialog " << resource.id << " item " << item.id);
            EXPECT_LE(item.x + item.cx, dialog.cx);
            EXPECT_LE(item.y + item.cy, dialog.cy);
            // Dialogs are sized to the area between the bars, whatever their template says.
            const platform::Rect cells = ItemCells(item);
            EXPECT_LE(cells.right, platform::ScreenColumns);
            EXPECT_LE(cells.bottom, platform::ClientRows);
            if (item.text == nullptr)
                continue;
            const bool button = std::u16string_view(item.className) == u"Button";
            // A push button's caption stands between its brackets.
            EXPECT_LE(WidestLine(item.text) + (button ? 2 : 0), ItemCells(item).Width());
        }
    }
}

TEST_F(PageTest, AboutBoxShowsTheIconAndTheVersion) {
    std::vector<std::string> screen;
    platform::WindowHandle owner = nullptr;
    AnswerModal(1, [&](platform::WindowHandle dialog) {
        owner = platform::GetWindow(dialog, platform::Relation::Owner);
        system.UpdateScreen();
        screen = platform::ScreenLines(system.Screen());
    });
    Command(LearningPage::AboutCommand);
    EXPECT_EQ(owner, Page());
    ASSERT_EQ(screen.size(), 24u);
    const std::vector<std::string> top = {
        " About Varnok                                                              [ok] ",
        "                                                                                ",
        " ┌Vk┐                                                                           ",
        " └──┘        Varnok v. 1.0 (1)                                                  ",
    };
    EXPECT_EQ(std::vector<std::string>(screen.begin(), screen.begin() + 4), top);
}
