/*
 * Defines two menus and their bars as compile-time tables. A bar button names its caption by
 * string number and its popup by position, so the order of the popups matters. One number, 106 or
 * 107, stands for both a menu and its bar.
 */
#include "resources/menus.h"

#include "platform/deviceshell/menu_template.h"

namespace {

using platform::MenuBarButtonTemplate;
using platform::MenuBarTemplate;
using platform::MenuItemTemplate;
using platform::MenuPopupTemplate;
using platform::MenuTemplate;
namespace Button = platform::MenuBarButtonValue;

constexpr MenuItemTemplate SeparatorItem{0, u"", true, false};

// The learning page: File, Course and Lesson.
constexpr MenuItemTemplate FileItems[] = {
    {40015, u"New"}, SeparatorItem,     {40022, u"Save"}, {40023, u"Save As..."},
    SeparatorItem,   {40004, u"About"}, SeparatorItem,    {40024, u"Exit"},
};
constexpr MenuItemTemplate CourseItems[] = {
    {40007, u"Edit Lessons..."},
    SeparatorItem,
    {40008, u"A -> B"},
    {40009, u"B -> A"},
};
constexpr MenuItemTemplate LessonItems[] = {
    {40014, u"Add Entries..."},
    {40029, u"Reset"},
};
// The popups have no text of their own, as the bar button's string supplies the caption.
// Reordering them means renumbering the last column of LearningButtons.
constexpr MenuPopupTemplate LearningPopups[] = {
    {u"", 0, FileItems},
    {u"", 0, CourseItems},
    {u"", 0, LessonItems},
};
constexpr MenuTemplate LearningMenu{LearningPopups};

// Every button: no image, enabled, a caption from the string table.
constexpr uint8_t DropDown = Button::StyleDropDown | Button::StyleAutoSize;
// The fifth value is a string number and the last an index into LearningPopups: the second button
// shows string 40017, "Course", and opens popup 1, CourseItems.
constexpr MenuBarButtonTemplate LearningButtons[] = {
    {Button::NoImage, 40001, Button::StateEnabled, DropDown, 40003, 0, 0},
    {Button::NoImage, 40016, Button::StateEnabled, DropDown, 40017, 0, 1},
    {Button::NoImage, 40026, Button::StateEnabled, DropDown, 40028, 0, 2},
};
constexpr MenuBarTemplate LearningBar{106, LearningButtons};

// The course browser: one "New" button that sends its command itself.
constexpr MenuPopupTemplate BrowserEntries[] = {
    {u"New", 40015, {}},
};
constexpr MenuTemplate BrowserMenu{BrowserEntries};
// With NoSubmenu and without StyleDropDown, a press sends 40015, the same command as New in the
// learning page's File menu.
constexpr MenuBarButtonTemplate BrowserButtons[] = {
    {Button::NoImage, 40015, Button::StateEnabled, Button::StyleAutoSize, 40018, 0,
     Button::NoSubmenu},
};
constexpr MenuBarTemplate BrowserBar{107, BrowserButtons};

constexpr platform::MenuResource MenuTable[] = {
    {106, &LearningMenu},
    {107, &BrowserMenu},
};
constexpr platform::MenuBarResource MenuBarTable[] = {
    {106, &LearningBar},
    {107, &BrowserBar},
};

} // namespace

std::span<const platform::MenuResource> ProgramMenus() {
    return MenuTable;
}

std::span<const platform::MenuBarResource> ProgramMenuBars() {
    return MenuBarTable;
}
