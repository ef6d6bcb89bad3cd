#include "resources/dialogs.h"

#include "platform/controls/control_styles.h"
#include "platform/core/styles.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/gdi/icon.h"

namespace {

using platform::DialogItemTemplate;
using platform::DialogTemplate;
using platform::NoControlId;
namespace Class = platform::ControlClass;
namespace Style = platform::Style;
using platform::ButtonStyle::PushButton;
using platform::ComboBoxStyle::DropDownList;
using platform::StaticStyle::Left;
namespace EditBox = platform::EditBoxStyle;
namespace ListStyle = platform::ListViewStyle;

// Every item of every template is a visible child.
constexpr uint32_t kItem = Style::Child | Style::Visible;
constexpr uint32_t kLabel = kItem | Left | Style::Group;
constexpr uint32_t kButton = kItem | PushButton | Style::TabStop;

constexpr char16_t kSansSerif[] = u"MS Sans Serif";

// 105: the About box.
constexpr DialogItemTemplate kAboutItems[] = {
    {Class::Static, NoControlId, u"Varnok v. 1.0 (1)", 27, 15, 82, 8, kItem | Left},
    {Class::Static, NoControlId, nullptr, 2, 6, 20, 20, kItem | platform::StaticStyle::Icon, 0,
     104},
};
constexpr DialogTemplate kAbout{
    .style = Style::Popup | Style::Caption | Style::SysMenu,
    .cx = 139,
    .cy = 144,
    .title = u"About Varnok",
    .font = u"System",
    .items = kAboutItems,
};

// 107: Edit Lessons.
constexpr uint32_t kLessonList = kItem | ListStyle::Report | ListStyle::SingleSelection |
                                 ListStyle::ShowSelectionAlways | ListStyle::EditLabels |
                                 ListStyle::NoColumnHeader | Style::Border | Style::TabStop;
constexpr uint32_t kEntryList = kItem | ListStyle::Report | ListStyle::SingleSelection |
                                ListStyle::ShowSelectionAlways | Style::Border | Style::TabStop;
constexpr DialogItemTemplate kEditLessonsItems[] = {
    {Class::ListView, 1018, nullptr, 4, 5, 111, 40, kLessonList},
    {Class::Button, 1019, u"New", 120, 5, 36, 12, kButton},
    {Class::Button, 1020, u"Delete", 120, 19, 36, 12, kButton},
    {Class::Button, 1010, u"Rename", 120, 33, 36, 12, kButton},
    {Class::ListView, 1002, nullptr, 4, 49, 152, 92, kEntryList},
    {Class::Button, 1021, u"Add...", 13, 146, 38, 14, kButton},
    {Class::Button, 1004, u"Delete", 60, 146, 38, 14, kButton},
    {Class::Button, 1022, u"Edit...", 107, 146, 38, 14, kButton},
};
constexpr DialogTemplate kEditLessons{
    .style = Style::Popup | Style::Visible,
    .cx = 160,
    .cy = 165,
    .font = kSansSerif,
    .items = kEditLessonsItems,
};

// 108: the learning page.
constexpr uint32_t kShownText =
    kItem | EditBox::MultiLine | Style::Border | Style::TabStop | Style::Disabled;
constexpr DialogItemTemplate kLearningItems[] = {
    {Class::ComboBox, 1056, nullptr, 43, 5, 73, 63,
     kItem | DropDownList | Style::VScroll | Style::TabStop},
    {Class::Static, 1012, u"1. Read the question", 5, 21, 60, 8, kLabel},
    {Class::Edit, 1007, nullptr, 5, 34, 150, 24, kShownText},
    {Class::Static, 1013, u"2. Say/think the answer", 5, 65, 78, 8, kLabel},
    {Class::Static, 1014, u"3.", 5, 84, 7, 8, kLabel},
    {Class::Button, 1009, u"Show answer", 14, 81, 52, 14, kButton},
    {Class::Edit, 1008, nullptr, 5, 97, 150, 24, kShownText},
    {Class::Static, 1015, u"4. Mark your knowledge", 5, 127, 79, 8, kLabel},
    {Class::Button, 1017, u"Excellent", 15, 141, 39, 14, kButton},
    {Class::Button, 1011, u"Average", 61, 141, 39, 14, kButton},
    {Class::Button, 1010, u"Bad", 107, 141, 39, 14, kButton},
};
constexpr DialogTemplate kLearningPage{
    .style = Style::Popup,
    .cx = 160,
    .cy = 165,
    .font = kSansSerif,
    .items = kLearningItems,
};

// 109: Add Entries.
constexpr DialogItemTemplate kAddEntriesItems[] = {
    {Class::Edit, 1016, nullptr, 6, 6, 148, 95,
     kItem | EditBox::MultiLine | EditBox::AutoVScroll | EditBox::AutoHScroll |
         EditBox::WantReturn | Style::Border | Style::TabStop},
    {Class::Static, 1012, u"Add entries separated by |. Example:\r\nDog|Der Hund\r\nCat|Die Katze",
     6, 104, 148, 28, kItem | Left},
};
constexpr DialogTemplate kAddEntries{
    .style = Style::Popup | Style::Visible,
    .cx = 159,
    .cy = 169,
    .font = kSansSerif,
    .items = kAddEntriesItems,
};

// 112: Edit Entry.
constexpr uint32_t kSideBox =
    kItem | EditBox::MultiLine | EditBox::AutoVScroll | Style::Border | Style::TabStop;
constexpr DialogItemTemplate kEditEntryItems[] = {
    {Class::Static, NoControlId, u"A:", 26, 10, 10, 8, kItem | Left},
    {Class::Static, NoControlId, u"B:", 25, 57, 10, 8, kItem | Left},
    {Class::Edit, 1023, nullptr, 39, 5, 117, 40, kSideBox},
    {Class::Edit, 1024, nullptr, 39, 52, 117, 40, kSideBox},
};
constexpr DialogTemplate kEditEntry{
    .style = Style::Popup | Style::Visible,
    .cx = 160,
    .cy = 165,
    .font = kSansSerif,
    .items = kEditEntryItems,
};

constexpr platform::DialogResource kDialogs[] = {
    {105, &kAbout},      {107, &kEditLessons}, {108, &kLearningPage},
    {109, &kAddEntries}, {112, &kEditEntry},
};

// 104: a card with the program's initials, two rows of four cells.
constexpr const char16_t* kIconRows[] = {u"\u250CVk\u2510", u"\u2514\u2500\u2500\u2518"};
constexpr platform::IconResource kProgramIcon{kIconRows, platform::MakeRgb(0, 0, 128),
                                              platform::MakeRgb(255, 255, 255)};
constexpr platform::IconEntry kIcons[] = {{104, &kProgramIcon}};

} // namespace

std::span<const platform::DialogResource> ProgramDialogs() {
    return kDialogs;
}

std::span<const platform::IconEntry> ProgramIcons() {
    return kIcons;
}
