/*
 * Shows a course's lessons and the selected lesson's entries in two list views and carries edits
 * through to the course. Row numbers double as indexes into the course, so rows and course have to
 * change together. A newly selected lesson row comes back through OnNotify, which stores it as the
 * current lesson and refills the entry list; button presses arrive in OnCommand, and both finish
 * by updating the buttons. A deleted lesson or entry moves out of the course into a single undo
 * record, which owns it until it is put back, replaced by the next deletion or dropped with the
 * window.
 */
#include "editing/edit_lessons_dialog.h"

#include "editing/add_entries_dialog.h"
#include "editing/edit_entry_dialog.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"
#include "platform/commdlg/message_box.h"
#include "platform/controls/list_view_calls.h"
#include "platform/controls/list_view_messages.h"
#include "platform/controls/list_view_records.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/windows.h"
#include "platform/deviceshell/input_panel.h"
#include "platform/deviceshell/shell_services.h"
#include "platform/deviceshell/status_line.h"
#include "platform/dialogs/dialogs.h"

#include <algorithm>
#include <iterator>
#include <string>

using namespace platform;

namespace {

const char16_t* OrEmpty(const char16_t* text) {
    return text != nullptr ? text : u"";
}

// The lesson at index, or null when the index is outside the course's list.
Lesson* LessonOrNull(const Course* course, int32_t index) {
    // A list without a selection reports row -1, so callers can pass a selected row straight in
    // and get null.
    if (course == nullptr || index < 0 || index >= course->LessonCount())
        return nullptr;
    return course->LessonAt(index);
}

// The entry at index of the lesson, or null when there is none.
Entry* EntryOrNull(const Lesson* lesson, int32_t index) {
    if (lesson == nullptr || index < 0 || index >= lesson->EntryCount())
        return nullptr;
    return lesson->EntryAt(index);
}

std::u16string Quoted(const char16_t* text) {
    // Appended rather than "a" + b + "c": GCC 12 warns falsely (-Wrestrict) on that at -O2.
    std::u16string quoted(u"\"");
    quoted.append(OrEmpty(text)).append(u"\"");
    return quoted;
}

std::u16string Number(int32_t value) {
    // Digits and the minus sign are ASCII, so widening char by char is enough: 12 becomes u"12".
    const std::string digits = std::to_string(value);
    return std::u16string(digits.begin(), digits.end());
}

} // namespace

// Defined here, where Lesson and Entry are complete types: the header only declares them, and the
// undo record's unique_ptr members need the full types to delete what they hold.
EditLessonsDialog::EditLessonsDialog() = default;
EditLessonsDialog::~EditLessonsDialog() = default;

int32_t EditLessonsDialog::SelectedRow(int listId) const {
    return ListSelectedRow(DialogItem(GetHandle(), listId));
}

int32_t EditLessonsDialog::InsertLessonRow(int32_t index) {
    const Lesson* lesson = LessonOrNull(course, index);
    // An index outside the course still gives a row, with an empty name, so the lesson has to be
    // in the course before its row is inserted.
    return ListInsertRow(DialogItem(GetHandle(), LessonListId), index,
                         OrEmpty(lesson != nullptr ? lesson->name : nullptr));
}

// Reads the lesson from the selected row, not from the course's current lesson. When a row is
// selected it also moves the focus to the entry list, so callers that want the focus on the
// lessons set it after this call.
void EditLessonsDialog::FillEntryList() {
    WindowHandle entries = DialogItem(GetHandle(), EntryListId);
    ListDeleteAllRows(entries);
    const int32_t lessonRow = SelectedRow(LessonListId);
    if (lessonRow == -1)
        return;
    const Lesson* lesson = LessonOrNull(course, lessonRow);
    const int32_t count = lesson != nullptr ? lesson->EntryCount() : 0;
    for (int32_t i = 0; i < count; ++i) {
        const Entry* entry = lesson->EntryAt(i);
        ListInsertRow(entries, i, OrEmpty(entry->textA));
        ListSetRowText(entries, i, 1, OrEmpty(entry->textB));
        ListSetRowText(entries, i, 2, entry->scoreText);
    }
    ListSetSelectionMark(entries, 0);
    SetFocus(entries);
}

void EditLessonsDialog::UpdateButtons() {
    const int32_t lessonRow = SelectedRow(LessonListId);
    const int32_t entryRow = SelectedRow(EntryListId);
    struct Rule {
        int id;
        bool enabled;
    };
    // With row 0 selected, rename and add are enabled but delete is not; with no row (-1) all
    // three are off, since -1 > 0 is false too.
    const Rule rules[] = {
        {DeleteLessonId, lessonRow > 0}, // the first lesson is never deleted
        {RenameLessonId, lessonRow != -1}, {AddEntriesId, lessonRow != -1},
        {DeleteEntryId, entryRow != -1},   {EditEntryId, entryRow != -1},
    };
    for (const Rule& rule : rules)
        EnableWindow(DialogItem(GetHandle(), rule.id), rule.enabled);
}

bool EditLessonsDialog::OnInitDialog() {
    // The top bar names the dialog while it is open.
    platform::SetWindowNote(GetHandle(), u"Edit Lessons");
    // Esc closes: what was changed here stays changed.
    platform::SetEscWord(GetHandle(), u"close");
    platform::SetHelpTopic(GetHandle(), u"lessons");
    WindowHandle dialog = GetHandle();
    WindowHandle lessons = DialogItem(dialog, LessonListId);
    WindowHandle entries = DialogItem(dialog, EntryListId);

    ListSetExtendedStyle(entries, 0, ListViewExStyle::FullRowSelect);
    Rect rect;
    WindowRect(lessons, &rect);
    ListInsertColumn(lessons, 0, ListColumnAlign::Left, rect.Width() - 20, nullptr);
    const int32_t lessonCount = course != nullptr ? course->LessonCount() : 0;
    for (int32_t i = 0; i < lessonCount; ++i)
        InsertLessonRow(i);
    SetFocus(lessons);

    rect = {};
    WindowRect(entries, &rect);
    // The two sides share what the third column leaves. For a list 240 wide each gets (240 - 32) /
    // 2 - 11 = 93, so the columns take 93 + 93 + 31 = 217 and 23 pixels stay free.
    const int32_t sideWidth = ((rect.Width() - 32) / 2) - 11;
    ListInsertColumn(entries, 0, ListColumnAlign::Left, sideWidth, u"A");
    ListInsertColumn(entries, 1, ListColumnAlign::Left, sideWidth, u"B");
    ListInsertColumn(entries, 2, ListColumnAlign::Right, 31, u"R");

    FillEntryList();

    // A course whose current lesson is none or outside the list opens on its first lesson,
    // which the selection then makes current.
    if (lessonCount > 0) {
        const int32_t current = course->currentLesson;
        // With three lessons, a current lesson of 2 selects row 2, while -1 or 3 selects row 0.
        ListSelectRow(lessons, current >= 0 && current < lessonCount ? current : 0);
    }
    UpdateButtons();
    ShowInputPanel(InputPanelShow::Off);
    return true;
}

platform::LResult EditLessonsDialog::OnMessage(platform::WindowHandle, uint32_t message,
                                               platform::WParam, platform::LParam, bool*) {
    // What was deleted can be brought back only while the dialog is open.
    if (message == Msg::Destroy)
        deleted = Deleted{};
    return 0;
}

// The header pointer is read as the record that belongs to the code, so the code must be tested
// before the cast to a larger record. The buttons are updated even for codes that are not handled
// here.
platform::LResult EditLessonsDialog::OnNotify(int32_t code, void* header, bool* handled) {
    *handled = true;
    const auto* notify = static_cast<const NotifyHeader*>(header);
    if (code == ListViewNotify::EndLabelEdit) {
        OnEndLabelEdit(header);
    } else if (code == ListViewNotify::KeyDown) {
        const auto* key = static_cast<const ListKeyRecord*>(header);
        // A negative key state means the key is down: Ctrl+Z restores, Ctrl+Shift+Z does nothing.
        // The source list is not tested, so the key works from either one.
        if (key->virtualKey == 'Z' && GetKeyState(VirtualKey::Control) < 0 &&
            GetKeyState(VirtualKey::Shift) >= 0)
            Undelete();
    } else if (code == ListViewNotify::RowChanged) {
        const int32_t lessonRow = SelectedRow(LessonListId);
        // A change in the entry list, or one that leaves no lesson selected, keeps the current
        // lesson and the entry rows as they are.
        if (notify->sourceId == LessonListId && lessonRow != -1 && course != nullptr) {
            course->currentLesson = lessonRow;
            FillEntryList();
        }
    } else {
        *handled = false;
    }
    UpdateButtons();
    return 0;
}

void EditLessonsDialog::OnEndLabelEdit(void* header) {
    const auto* notify = static_cast<const NotifyHeader*>(header);
    WindowHandle editor = ListLabelEditor(notify->source);
    const int32_t row = EditedRow(header);
    if (notify->sourceId != LessonListId || row == -1)
        return;
    Lesson* lesson = LessonOrNull(course, row);
    if (editor == nullptr || lesson == nullptr)
        return;
    // Room for 199 characters and the terminator; a longer name is cut.
    char16_t name[200];
    name[0] = 0;
    GetWindowText(editor, name, static_cast<int>(std::size(name)));
    name[std::size(name) - 1] = 0;
    // The row is given the name here because OnNotify returns 0 whatever happens; the text comes
    // from the local buffer, so freeing the old name next does not affect it.
    ListSetRowText(notify->source, row, 0, name);
    FreeString(lesson->name);
    lesson->name = DupString(name);
}

platform::LResult EditLessonsDialog::OnCommand(uint16_t id, uint16_t, platform::WindowHandle,
                                               bool* handled) {
    *handled = true;
    const int32_t entryRow = SelectedRow(EntryListId);
    WindowHandle lessons = DialogItem(GetHandle(), LessonListId);
    switch (id) {
    case NewLessonId:
        if (course != nullptr) {
            const int32_t added = course->AddLesson(u"New Lesson");
            InsertLessonRow(added);
            // Filling the entry list may have left the focus there, so it is brought back before
            // the label edit starts. The typed name arrives later in OnEndLabelEdit; until then
            // the lesson is called "New Lesson".
            SetFocus(lessons);
            ListEditLabel(lessons, added);
        }
        break;
    case DeleteLessonId:
        DeleteLesson();
        break;
    case RenameLessonId:
        SetFocus(lessons);
        ListEditLabel(lessons, SelectedRow(LessonListId));
        break;
    case AddEntriesId:
        AddEntries();
        break;
    case DeleteEntryId:
        DeleteEntry(entryRow);
        break;
    case EditEntryId:
        EditEntry(entryRow);
        break;
    default:
        *handled = false;
        break;
    }
    UpdateButtons();
    return 0;
}

void EditLessonsDialog::DeleteLesson() {
    const int32_t lessonRow = SelectedRow(LessonListId);
    const Lesson* lesson = LessonOrNull(course, lessonRow);
    if (lesson == nullptr)
        return;
    const int32_t count = lesson->EntryCount();
    // A lesson without entries goes without a question. Answering no returns before anything has
    // changed, so an earlier deletion can still be undone.
    if (count > 0) {
        const std::u16string question = u"Delete the lesson " + Quoted(lesson->name) +
                                        u" and its " + Number(count) +
                                        (count == 1 ? u" entry?" : u" entries?");
        if (ShowMessageBox(GetHandle(), question.c_str(), u"Varnok", BoxYesNo) != BoxAnswerYes)
            return;
    }
    WindowHandle lessons = DialogItem(GetHandle(), LessonListId);
    // Clearing the whole record frees the previous deletion and drops its pointer to the lesson an
    // entry came from, which may be the very lesson removed next. It also keeps a lesson and an
    // entry from being held together.
    deleted = Deleted{};
    deleted.lesson.reset(course->TakeLesson(lessonRow));
    deleted.index = lessonRow;
    ShowBriefMessage(u"Deleted lesson " + Quoted(deleted.lesson->name) +
                     u"; Ctrl+Z brings it back");
    ListDeleteRow(lessons, lessonRow);
    FillEntryList();
    SetFocus(lessons);
    // The lesson that followed takes the row; after the last row the new last lesson is
    // selected, so the current lesson always names one that exists. The selection's
    // row-changed notification makes it current.
    const int32_t remaining = course->LessonCount();
    if (remaining == 0) {
        course->currentLesson = -1;
        return;
    }
    // Of four lessons, deleting row 1 selects row 1 again, while deleting row 3 leaves three and
    // selects min(3, 2) = 2.
    ListSelectRow(lessons, std::min(lessonRow, remaining - 1));
}

void EditLessonsDialog::AddEntries() {
    // Counted before the dialog runs, so that lessons from this index on are known to be new. If
    // none was added, the loop below does nothing and only the entry list is refilled.
    const int32_t listed = course != nullptr ? course->LessonCount() : 0;
    if (addEntries == nullptr)
        return;
    addEntries->course = course;
    addEntries->DoModal(AddEntriesDialog::TemplateId, GetHandle());
    ShowInputPanel(InputPanelShow::Off);
    // A course without a current lesson got a new one from the Add Entries dialog: list it
    // and select it, so that the entry list shows where the entries went.
    const int32_t lessonCount = course != nullptr ? course->LessonCount() : 0;
    for (int32_t i = listed; i < lessonCount; ++i)
        InsertLessonRow(i);
    if (lessonCount > listed && course->CurrentLesson() != nullptr)
        ListSelectRow(DialogItem(GetHandle(), LessonListId), course->currentLesson);
    FillEntryList();
}

void EditLessonsDialog::DeleteEntry(int32_t entryRow) {
    const int32_t lessonRow = SelectedRow(LessonListId);
    if (entryRow == -1 || lessonRow == -1)
        return;
    Lesson* lesson = LessonOrNull(course, lessonRow);
    if (EntryOrNull(lesson, entryRow) == nullptr)
        return;
    // An entry is deleted without a question, and this replaces whatever could be undone before.
    // The record owns the entry but only points at its lesson; DeleteLesson clears the record
    // before it removes a lesson.
    deleted = Deleted{};
    deleted.entry.reset(lesson->TakeEntry(entryRow));
    deleted.from = lesson;
    deleted.index = entryRow;
    RefillEntryListKeeping(entryRow);
    ShowBriefMessage(u"Deleted entry " + Quoted(deleted.entry->textA) + u"; Ctrl+Z brings it back");
}

void EditLessonsDialog::Undelete() {
    WindowHandle lessons = DialogItem(GetHandle(), LessonListId);
    if (course != nullptr && deleted.lesson) {
        // Lessons may have come or gone since, so the old index is fitted to the list. The count
        // itself is allowed and means the end: index 5 with three lessons becomes 3.
        const int32_t index = std::clamp(deleted.index, 0, course->LessonCount());
        // Copied now, because release() below leaves the record's pointer null while the message
        // still needs the name.
        const std::u16string name = Quoted(deleted.lesson->name);
        // The course takes ownership first; InsertLessonRow then reads the name from it at the
        // same index.
        course->InsertLesson(index, deleted.lesson.release());
        InsertLessonRow(index);
        ListSelectRow(lessons, index);
        course->currentLesson = index;
        FillEntryList();
        SetFocus(lessons);
        ShowBriefMessage(u"Lesson " + name + u" is back");
    } else if (course != nullptr && deleted.entry) {
        int32_t lessonRow = -1;
        // The lesson is looked up by address because its index may have shifted. The stored
        // pointer is only compared here and is not followed until a match proves that the lesson
        // is still in the course.
        for (int32_t i = 0; i < course->LessonCount() && lessonRow == -1; ++i)
            if (course->LessonAt(i) == deleted.from)
                lessonRow = i;
        if (lessonRow == -1)
            return;
        const std::u16string text = Quoted(deleted.entry->textA);
        const int32_t index = std::clamp(deleted.index, 0, deleted.from->EntryCount());
        deleted.from->InsertEntry(index, deleted.entry.release());
        ListSelectRow(lessons, lessonRow);
        course->currentLesson = lessonRow;
        RefillEntryListKeeping(index);
        ShowBriefMessage(u"Entry " + text + u" is back");
    } else {
        ShowBriefMessage(u"Nothing deleted to bring back");
    }
    // After a restore the owning pointers are already released, so this frees nothing and only
    // resets the index and the source lesson.
    deleted = Deleted{};
    UpdateButtons();
}

void EditLessonsDialog::RefillEntryListKeeping(int32_t row) {
    WindowHandle entries = DialogItem(GetHandle(), EntryListId);
    // Read before the refill, which deletes every row and with them the scroll position.
    const int32_t top = ListTopRow(entries);
    FillEntryList();
    // The view stays where it was and the same row stays selected; after the last row was
    // deleted the new last one is.
    const Lesson* lesson = LessonOrNull(course, SelectedRow(LessonListId));
    const int32_t count = lesson != nullptr ? lesson->EntryCount() : 0;
    if (count == 0)
        return;
    ListSetTopRow(entries, top);
    // Deleting row 4 of five leaves four entries, so row 3 is selected; after an edit the count is
    // unchanged and the same row returns.
    ListSelectRow(entries, std::min(row, count - 1));
}

void EditLessonsDialog::EditEntry(int32_t entryRow) {
    if (entryRow == -1 || course == nullptr)
        return;
    // Uses the current lesson, which OnNotify keeps equal to the selected row. The dialog works on
    // this entry directly, so afterwards only the rows need refreshing, and that happens after
    // cancel as well.
    Entry* entry = EntryOrNull(course->CurrentLesson(), entryRow);
    if (entry == nullptr)
        return;
    EditEntryDialog dialog;
    dialog.entry = entry;
    dialog.DoModal(EditEntryDialog::TemplateId, nullptr);
    RefillEntryListKeeping(entryRow);
}
