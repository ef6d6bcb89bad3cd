#pragma once
// The dialog that adds many entries at once, one "A|B" line each, to the course's current
// lesson. One object serves the whole run (the application makes it); each run overwrites its
// buffers as it goes.

#include "framework/dialog.h"
#include "resources/dialog_ids.h"

#include <cstdint>

class Course;

class AddEntriesDialog : public Dialog {
public:
    static constexpr uint16_t TemplateId = DialogId::AddEntries;
    static constexpr int TextBoxId = AddEntriesItem::TextBox;

    // Adds an entry for every line with a non-empty A and B side, then ends the dialog with 1.
    // The sides part at the first "|"; a line without one parts at its first tab, as a
    // spreadsheet's rows are copied. Other lines that are not blank count as skipped. A course
    // without a valid current lesson first gets a lesson "Lesson1" at the end, made current, so
    // that the typed lines are kept.
    bool OnInitDialog() override;
    void OnOK() override;

    Course* course = nullptr;
    char16_t text[16000];
    char16_t line[1600];
    char16_t partA[800];
    char16_t* partB = nullptr;
    int32_t skipped = 0; // lines of the last run that gave no entry
};
