#pragma once
// A stand-in for the common dialogs in tests: it answers the save-file dialog from a script
// (a name, or cancel when the script is empty) and a box's question from another (No when it
// is empty), and records every record and every box.
// It installs itself while it lives.

#include "platform/commdlg/dialog_provider.h"

#include <cstddef>
#include <deque>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class ScriptedDialogs : public CommonDialogProvider {
public:
    // What a save-file record held when the dialog was asked for.
    struct SaveCall {
        uint32_t recordSize = 0;
        WindowHandle owner = nullptr;
        std::u16string filter; // the whole list, its inner NULs and the final double NUL
        std::u16string proposedName;
        uint32_t fileNameCapacity = 0;
        bool hasInitialFolder = false;
        std::u16string title;
        uint32_t flags = 0;
        std::u16string defaultExtension;
    };
    struct Box {
        WindowHandle owner = nullptr;
        std::u16string text;
        std::u16string caption;
        uint32_t style = 0;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // The next save-file dialog chooses this name (a full path).
    void AnswerSave(std::u16string name) { answers.emplace_back(std::move(name)); }
    // The next save-file dialog is cancelled.
    void CancelSave() { answers.emplace_back(std::nullopt); }
    // The next box with Yes and No answers so.
    void AnswerQuestion(bool yes) { questionAnswers.push_back(yes); }

    // Forgets the script and what was recorded.
    void Clear() {
        answers.clear();
        questionAnswers.clear();
        saveCalls.clear();
        boxes.clear();
    }

    bool AskSaveFileName(SaveFileRecord* record) override;
    int ShowMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption,
                       uint32_t style) override;

    std::vector<SaveCall> saveCalls;
    std::vector<Box> boxes;

private:
    std::deque<std::optional<std::u16string>> answers;
    std::deque<bool> questionAnswers;
    CommonDialogProvider* previous;
};

} // namespace platform
