#include "resources/menus.h"

#include "platform/deviceshell/menu_template.h"

namespace {

using platform::MenuBarButtonTemplate;
using platform::MenuBarTemplate;
using platform::MenuItemTemplate;
using platform::MenuPopupTemplate;
using platform::MenuTemplate;
namespace Button = platform::MenuBarButtonValue;

constexpr MenuItemTemplate kSeparator{0, u"", true, false};

// The learning page: File, Course and Lesson.
constexpr MenuItemTemplate kFileItems[] = {
    {40015, u"New"}, kSeparator,        {40022, u"Save"}, {40023, u"Save As..."},
    kSeparator,      {40004, u"About"}, kSeparator,       {40024, u"Exit"},
};
constexpr MenuItemTemplate kCourseItems[] = {
    {40007, u"Edit Lessons..."},
    kSeparator,
    {40008, u"A -> B"},
    {40009, u"B -> A"},
};
constexpr MenuItemTemplate kLessonItems[] = {
    {40014, u"Add Entries..."},
    {40029, u"Reset"},
};
constexpr MenuPopupTemplate kLearningPopups[] = {
    {u"", 0, kFileItems},
    {u"", 0, kCourseItems},
    {u"", 0, kLessonItems},
};
constexpr MenuTemplate kLearningMenu{kLearningPopups};

// Every button: no image, enabled, a caption from the string table.
constexpr uint8_t kDropDown = Button::StyleDropDown | Button::StyleAutoSize;
constexpr MenuBarButtonTemplate kLearningButtons[] = {
    {Button::NoImage, 40001, Button::StateEnabled, kDropDown, 40003, 0, 0},
    {Button::NoImage, 40016, Button::StateEnabled, kDropDown, 40017, 0, 1},
    {Button::NoImage, 40026, Button::StateEnabled, kDropDown, 40028, 0, 2},
};
constexpr MenuBarTemplate kLearningBar{106, kLearningButtons};

// The course browser: one "New" button that sends its command itself.
constexpr MenuPopupTemplate kBrowserEntries[] = {
    {u"New", 40015, {}},
};
constexpr MenuTemplate kBrowserMenu{kBrowserEntries};
constexpr MenuBarButtonTemplate kBrowserButtons[] = {
    {Button::NoImage, 40015, Button::StateEnabled, Button::StyleAutoSize, 40018, 0,
     Button::NoSubmenu},
};
constexpr MenuBarTemplate kBrowserBar{107, kBrowserButtons};

constexpr platform::MenuResource kMenus[] = {
    {106, &kLearningMenu},
    {107, &kBrowserMenu},
};
constexpr platform::MenuBarResource kMenuBars[] = {
    {106, &kLearningBar},
    {107, &kBrowserBar},
};

} // namespace

std::span<const platform::MenuResource> ProgramMenus() {
    return kMenus;
}

std::span<const platform::MenuBarResource> ProgramMenuBars() {
    return kMenuBars;
}
