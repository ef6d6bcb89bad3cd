#pragma once
// The dialog that creates, renames and deletes lessons and lists, adds, edits and deletes the
// entries of the selected lesson. It keeps no data of its own: both lists are views of the
// course, and the selected lesson row is the course's current lesson.

#include "framework/dialog.h"

#include <cstdint>

class Course;

class EditLessonsDialog : public Dialog {
public:
    static constexpr uint16_t TemplateId = 107;
    static constexpr int LessonListId = 1018;
    static constexpr int NewLessonId = 1019;
    static constexpr int DeleteLessonId = 1020;
    static constexpr int RenameLessonId = 1010;
    static constexpr int EntryListId = 1002;
    static constexpr int AddEntriesId = 1021;
    static constexpr int DeleteEntryId = 1004;
    static constexpr int EditEntryId = 1022;

    platform::LResult OnNotify(int32_t code, void* header, bool* handled) override;
    platform::LResult OnCommand(uint16_t id, uint16_t notifyCode, platform::WindowHandle control,
                                bool* handled) override;
    bool OnInitDialog() override;

    // Inserts the lesson list's row for the course's lesson at index; returns the row.
    int32_t InsertLessonRow(int32_t index);
    // Rebuilds the entry list for the selected lesson row (empty without one).
    void FillEntryList();
    // Enables the buttons that the selected rows allow.
    void UpdateButtons();

    Course* course = nullptr;

private:
    int32_t SelectedRow(int listId) const;
    void SelectLessonRow(int32_t row);
    void OnEndLabelEdit(void* header);
    void DeleteLesson();
    void AddEntries();
    void DeleteEntry(int32_t entryRow);
    void EditEntry(int32_t entryRow);
    // Fills the entry list again, keeping its scroll position and selecting row (or the last
    // row when fewer remain).
    void RefillEntryListKeeping(int32_t row);
};
