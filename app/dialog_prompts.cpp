/*
 * Puts each question of the session in a dialog and turns the answer into a bool; an error only
 * gets shown. The file name travels in the caller's own buffer, which the save dialog is given
 * directly.
 */
#include "app/dialog_prompts.h"

#include "app/show_error.h"
#include "platform/commdlg/message_box.h"
#include "platform/commdlg/save_file.h"
#include "resources/string_ids.h"

#include <string>

namespace {

constexpr char16_t CourseFilter[] = u"Course files (*.vkc)\0*.vkc\0";

} // namespace

bool DialogPrompts::AskFileName(char16_t* name, size_t capacity) {
    platform::SaveFileRecord record;
    // The function is called anew for each dialog, so the owner is the window of that moment, or
    // null when none is set.
    record.owner = owner ? owner() : nullptr;
    record.filter = CourseFilter; // the literal's own NUL ends the list
    record.fileName = name;
    record.fileNameCapacity = static_cast<uint32_t>(capacity);
    record.title = u"Save Course As";
    record.flags = platform::SaveFlagHideReadOnly;
    record.defaultExtension = u"vkc";
    return platform::AskSaveFileName(&record);
}

bool DialogPrompts::MayReplaceChanged(const char16_t* path) {
    const std::u16string question =
        FileNameForBox(path) +
        u" was changed on disk by another program.\nReplace it with this course?";
    // Only Yes gives true; any other answer counts as a refusal.
    return platform::ShowMessageBox(nullptr, question.c_str(), u"Varnok", platform::BoxYesNo) ==
           platform::BoxAnswerYes;
}

void DialogPrompts::ShowError(SessionError error, const char16_t* path,
                              const std::u16string& reason) {
    // Every error other than CourseSave gets the loading text.
    ShowFileError(error == SessionError::CourseSave ? StringId::CourseSaveError
                                                    : StringId::CourseLoadingError,
                  path, reason);
}
