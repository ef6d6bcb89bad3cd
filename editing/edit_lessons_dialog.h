#pragma once
// The dialog that creates, renames and deletes lessons and lists, adds, edits and deletes the
// entries of the selected lesson. It keeps no data of its own: both lists are views of the
// course, and the selected lesson row is the course's current lesson.

#include "framework/dialog.h"
#include "resources/dialog_ids.h"

#include <cstdint>
#include <memory>

class AddEntriesDialog;
class Course;
struct Entry;
struct Lesson;

class EditLessonsDialog : public Dialog {
public:
    static constexpr uint16_t TemplateId = DialogId::EditLessons;
    static constexpr int LessonListId = EditLessonsItem::LessonList;
    static constexpr int NewLessonId = EditLessonsItem::NewLesson;
    static constexpr int DeleteLessonId = EditLessonsItem::DeleteLesson;
    static constexpr int RenameLessonId = EditLessonsItem::RenameLesson;
    static constexpr int EntryListId = EditLessonsItem::EntryList;
    static constexpr int AddEntriesId = EditLessonsItem::AddEntries;
    static constexpr int DeleteEntryId = EditLessonsItem::DeleteEntry;
    static constexpr int EditEntryId = EditLessonsItem::EditEntry;

    platform::LResult OnNotify(int32_t code, void* header, bool* handled) override;
    platform::LResult OnCommand(uint16_t id, uint16_t notifyCode, platform::WindowHandle control,
                                bool* handled) override;
    bool OnInitDialog() override;
    platform::LResult OnMessage(platform::WindowHandle window, uint32_t message,
                                platform::WParam wParam, platform::LParam lParam,
                                bool* handled) override;

    // Inserts the lesson list's row for the course's lesson at index; returns the row.
    int32_t InsertLessonRow(int32_t index);
    // Rebuilds the entry list for the selected lesson row (empty without one).
    void FillEntryList();
    // Enables the buttons that the selected rows allow.
    void UpdateButtons();

    Course* course = nullptr;
    // The run's one Add Entries dialog, which the Add button opens.
    AddEntriesDialog* addEntries = nullptr;

    EditLessonsDialog();
    ~EditLessonsDialog() override;

private:
    int32_t SelectedRow(int listId) const;
    void SelectLessonRow(int32_t row);
    void OnEndLabelEdit(void* header);
    void DeleteLesson();
    // Puts the last deleted lesson or entry back in its place (Ctrl+Z).
    void Undelete();
    void AddEntries();
    void DeleteEntry(int32_t entryRow);
    void EditEntry(int32_t entryRow);
    // Fills the entry list again, keeping its scroll position and selecting row (or the last
    // row when fewer remain).
    void RefillEntryListKeeping(int32_t row);

    // The last deletion, kept until the next one or the dialog's end: a lesson, or an entry
    // with the lesson it was in.
    struct Deleted {
        std::unique_ptr<Lesson> lesson;
        std::unique_ptr<Entry> entry;
        Lesson* from = nullptr;
        int32_t index = -1;
    };
    Deleted deleted;
};
