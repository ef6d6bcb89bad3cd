/*
 * Lays out the program's five dialogs and its icon as compile-time tables. An item array gives a
 * dialog's controls, a template adds the window's style, size and font and points to that array,
 * and a row of DialogTable ties the template to its number. The tables have internal linkage, so
 * other code reaches them through the two functions at the end, whose spans view constant data
 * that lives as long as the program.
 */
#include "resources/dialogs.h"

#include "platform/controls/control_styles.h"
#include "platform/core/styles.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/gdi/icon.h"
#include "resources/dialog_ids.h"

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
constexpr uint32_t ItemStyle = Style::Child | Style::Visible;
// Group opens a run of items that lasts until the next item with Group, and arrow keys move within
// a run. The mark label thus heads Excellent, Average and Bad, so array order matters.
constexpr uint32_t LabelStyle = ItemStyle | Left | Style::Group;
constexpr uint32_t PushButtonStyle = ItemStyle | PushButton | Style::TabStop;

constexpr char16_t SansSerif[] = u"MS Sans Serif";

// The About box.
constexpr DialogItemTemplate AboutItems[] = {
    {Class::Static, NoControlId, u"Varnok v. 1.0 (1)", 27, 15, 82, 8, ItemStyle | Left},
    {Class::Static, NoControlId, nullptr, 2, 6, 20, 20, ItemStyle | platform::StaticStyle::Icon, 0,
     ProgramIconId},
};
// Positions and sizes are in dialog units, which scale with the dialog's font: another font
// resizes the whole box.
constexpr DialogTemplate AboutTemplate{
    .style = Style::Popup | Style::Caption | Style::SysMenu,
    .cx = 139,
    .cy = 144,
    .title = u"About Varnok",
    .font = u"System",
    .items = AboutItems,
};

// Edit Lessons.
constexpr uint32_t LessonListStyle = ItemStyle | ListStyle::Report | ListStyle::SingleSelection |
                                     ListStyle::ShowSelectionAlways | ListStyle::EditLabels |
                                     ListStyle::NoColumnHeader | Style::Border | Style::TabStop;
// Entries can't be renamed in place like lessons, as EditLabels is left out. ShowSelectionAlways
// keeps the chosen row marked after focus moves to a button such as Delete.
constexpr uint32_t EntryListStyle = ItemStyle | ListStyle::Report | ListStyle::SingleSelection |
                                    ListStyle::ShowSelectionAlways | Style::Border | Style::TabStop;
// The two Delete buttons differ by number alone: 1020 for the lesson, 1004 for the entry. Numbers
// need to be unique within one dialog, not across dialogs: 1010 is Rename here and Bad on the
// learning page.
constexpr DialogItemTemplate EditLessonsItems[] = {
    {Class::ListView, EditLessonsItem::LessonList, nullptr, 4, 5, 111, 40, LessonListStyle},
    {Class::Button, EditLessonsItem::NewLesson, u"New", 120, 5, 36, 12, PushButtonStyle},
    {Class::Button, EditLessonsItem::DeleteLesson, u"Delete", 120, 19, 36, 12, PushButtonStyle},
    {Class::Button, EditLessonsItem::RenameLesson, u"Rename", 120, 33, 36, 12, PushButtonStyle},
    {Class::ListView, EditLessonsItem::EntryList, nullptr, 4, 49, 152, 92, EntryListStyle},
    {Class::Button, EditLessonsItem::AddEntries, u"Add...", 13, 146, 38, 14, PushButtonStyle},
    {Class::Button, EditLessonsItem::DeleteEntry, u"Delete", 60, 146, 38, 14, PushButtonStyle},
    {Class::Button, EditLessonsItem::EditEntry, u"Edit...", 107, 146, 38, 14, PushButtonStyle},
};
constexpr DialogTemplate EditLessonsTemplate{
    .style = Style::Popup | Style::Visible,
    .cx = 160,
    .cy = 165,
    .font = SansSerif,
    .items = EditLessonsItems,
};

// The learning page.
// Disabled (no focus, no typing), yet read-only: the words learned are drawn as plain text.
constexpr uint32_t ShownTextStyle = ItemStyle | EditBox::MultiLine | EditBox::ReadOnly |
                                    Style::Border | Style::TabStop | Style::Disabled;
// The combo box's height of 63 includes its dropped-down list, so it reaches down to 68, past the
// question field that starts at 34. Tab follows array order, not position.
constexpr DialogItemTemplate LearningItems[] = {
    {Class::ComboBox, PageItem::LessonBox, nullptr, 43, 5, 73, 63,
     ItemStyle | DropDownList | Style::VScroll | Style::TabStop},
    {Class::Static, PageItem::ReadLabel, u"1. Read the question", 5, 21, 60, 8, LabelStyle},
    {Class::Edit, PageItem::QuestionField, nullptr, 5, 34, 150, 24, ShownTextStyle},
    {Class::Static, PageItem::ThinkLabel, u"2. Say/think the answer", 5, 65, 78, 8, LabelStyle},
    {Class::Static, PageItem::StepThreeLabel, u"3.", 5, 84, 7, 8, LabelStyle},
    {Class::Button, PageItem::ShowAnswer, u"Show answer", 14, 81, 52, 14, PushButtonStyle},
    {Class::Edit, PageItem::AnswerField, nullptr, 5, 97, 150, 24, ShownTextStyle},
    {Class::Static, PageItem::MarkLabel, u"4. Mark your knowledge", 5, 127, 79, 8, LabelStyle},
    {Class::Button, PageItem::Excellent, u"Excellent", 15, 141, 39, 14, PushButtonStyle},
    {Class::Button, PageItem::Average, u"Average", 61, 141, 39, 14, PushButtonStyle},
    {Class::Button, PageItem::Bad, u"Bad", 107, 141, 39, 14, PushButtonStyle},
};
// Visible is left out, so creating the window from this template does not by itself show it.
constexpr DialogTemplate LearningPageTemplate{
    .style = Style::Popup,
    .cx = 160,
    .cy = 165,
    .font = SansSerif,
    .items = LearningItems,
};

// Add Entries.
constexpr DialogItemTemplate AddEntriesItems[] = {
    {Class::Edit, AddEntriesItem::TextBox, nullptr, 6, 6, 148, 95,
     ItemStyle | EditBox::MultiLine | EditBox::AutoVScroll | EditBox::AutoHScroll |
         EditBox::WantReturn | Style::Border | Style::TabStop},
    {Class::Static, AddEntriesItem::Hint,
     u"Add entries separated by |. Example:\r\nDog|Der Hund\r\nCat|Die Katze", 6, 104, 148, 28,
     ItemStyle | Left},
};
// WantReturn makes Enter start a new line in the box instead of pressing the default button, which
// typing one entry per line depends on. AutoHScroll keeps long lines from wrapping.
constexpr DialogTemplate AddEntriesTemplate{
    .style = Style::Popup | Style::Visible,
    .cx = 159,
    .cy = 169,
    .font = SansSerif,
    .items = AddEntriesItems,
};

// Edit Entry.
constexpr uint32_t SideBoxStyle =
    ItemStyle | EditBox::MultiLine | EditBox::AutoVScroll | Style::Border | Style::TabStop;
// Without AutoHScroll long text wraps inside its box, and without WantReturn Enter goes to the
// dialog's default button.
constexpr DialogItemTemplate EditEntryItems[] = {
    {Class::Static, NoControlId, u"A:", 26, 10, 10, 8, ItemStyle | Left},
    {Class::Static, NoControlId, u"B:", 25, 57, 10, 8, ItemStyle | Left},
    {Class::Edit, EditEntryItem::TextA, nullptr, 39, 5, 117, 40, SideBoxStyle},
    {Class::Edit, EditEntryItem::TextB, nullptr, 39, 52, 117, 40, SideBoxStyle},
};
constexpr DialogTemplate EditEntryTemplate{
    .style = Style::Popup | Style::Visible,
    .cx = 160,
    .cy = 165,
    .font = SansSerif,
    .items = EditEntryItems,
};

// A new template stays unreachable until it has a row here.
constexpr platform::DialogResource DialogTable[] = {
    {DialogId::About, &AboutTemplate},
    {DialogId::EditLessons, &EditLessonsTemplate},
    {DialogId::LearningPage, &LearningPageTemplate},
    {DialogId::AddEntries, &AddEntriesTemplate},
    {DialogId::EditEntry, &EditEntryTemplate},
};

// The icon: a card with the program's initials, two rows of four cells.
constexpr const char16_t* IconRows[] = {u"\u250CVk\u2510", u"\u2514\u2500\u2500\u2518"};
// The escapes are box-drawing characters, so the rows read ┌Vk┐ over └──┘.
constexpr platform::IconResource ProgramIcon{IconRows, platform::MakeRgb(0, 0, 128),
                                             platform::MakeRgb(255, 255, 255)};
constexpr platform::IconEntry Icons[] = {{ProgramIconId, &ProgramIcon}};

} // namespace

std::span<const platform::DialogResource> ProgramDialogs() {
    return DialogTable;
}

std::span<const platform::IconEntry> ProgramIcons() {
    return Icons;
}
