/*
 * Describes the menu bars of the learning page and the course browser, and the menus behind them,
 * as constant tables. A bar button either names a popup by its place in the menu, whose items
 * carry the command numbers, or carries a command number itself. A bar and its menu are separate
 * resources that share one MenuId, so a page needs a row in both tables at the end.
 */
#include "resources/menus.h"

#include "platform/deviceshell/menu_template.h"
#include "resources/menu_ids.h"
#include "resources/string_ids.h"

namespace {

using platform::MenuBarButtonTemplate;
using platform::MenuBarTemplate;
using platform::MenuItemTemplate;
using platform::MenuPopupTemplate;
using platform::MenuTemplate;
namespace Button = platform::MenuBarButtonValue;

// Command 0 is no CommandId, so a separator can't be mistaken for a command.
constexpr MenuItemTemplate SeparatorItem{0, u"", true, false};

// The learning page: File, Course and Lesson.
constexpr MenuItemTemplate FileItems[] = {
    {CommandId::New, u"New"},
    SeparatorItem,
    {CommandId::Save, u"Save"},
    {CommandId::SaveAs, u"Save As..."},
    SeparatorItem,
    {CommandId::About, u"About"},
    SeparatorItem,
    {CommandId::Exit, u"Exit"},
};
constexpr MenuItemTemplate CourseItems[] = {
    {CommandId::EditLessons, u"Edit Lessons..."},
    SeparatorItem,
    {CommandId::AToB, u"A -> B"},
    {CommandId::BToA, u"B -> A"},
};
constexpr MenuItemTemplate LessonItems[] = {
    {CommandId::AddEntries, u"Add Entries..."},
    {CommandId::Reset, u"Reset"},
};
// The captions are empty because the bar buttons supply them. Order counts: the Course button ends
// in 1, which picks the second popup, CourseItems.
constexpr MenuPopupTemplate LearningPopups[] = {
    {u"", 0, FileItems},
    {u"", 0, CourseItems},
    {u"", 0, LessonItems},
};
constexpr MenuTemplate LearningMenu{LearningPopups};

// Every button: no image, enabled, a caption from the string table.
constexpr uint8_t DropDown = Button::StyleDropDown | Button::StyleAutoSize;
constexpr MenuBarButtonTemplate LearningButtons[] = {
    {Button::NoImage, MenuButtonId::File, Button::StateEnabled, DropDown, StringId::FileMenu, 0, 0},
    {Button::NoImage, MenuButtonId::Course, Button::StateEnabled, DropDown, StringId::CourseMenu, 0,
     1},
    {Button::NoImage, MenuButtonId::Lesson, Button::StateEnabled, DropDown, StringId::LessonMenu, 0,
     2},
};
constexpr MenuBarTemplate LearningBar{MenuId::LearningPage, LearningButtons};

// The course browser: one "New" button that sends its command itself.
constexpr MenuPopupTemplate BrowserEntries[] = {
    {u"New", CommandId::New, {}},
};
constexpr MenuTemplate BrowserMenu{BrowserEntries};
// The button's number is the command itself, the same New as in the File menu, and NoSubmenu
// stands where a popup's place would be.
constexpr MenuBarButtonTemplate BrowserButtons[] = {
    {Button::NoImage, CommandId::New, Button::StateEnabled, Button::StyleAutoSize,
     StringId::NewButton, 0, Button::NoSubmenu},
};
constexpr MenuBarTemplate BrowserBar{MenuId::Browser, BrowserButtons};

// Menu numbers are apart from dialog numbers: 107 is the browser here and Edit Lessons among the
// dialogs.
constexpr platform::MenuResource MenuTable[] = {
    {MenuId::LearningPage, &LearningMenu},
    {MenuId::Browser, &BrowserMenu},
};
constexpr platform::MenuBarResource MenuBarTable[] = {
    {MenuId::LearningPage, &LearningBar},
    {MenuId::Browser, &BrowserBar},
};

} // namespace

std::span<const platform::MenuResource> ProgramMenus() {
    return MenuTable;
}

std::span<const platform::MenuBarResource> ProgramMenuBars() {
    return MenuBarTable;
}
