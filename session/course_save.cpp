// Course::Save and Course::Open: when the course is written, under which name, and how another
// course file replaces it.

#include "app/save_dialog_owner.h"
#include "app/show_error.h"
#include "files/failure_reason.h"
#include "files/pristine.h"
#include "files/text_limits.h"
#include "model/course.h"
#include "model/lesson.h"
#include "model/text.h"
#include "platform/commdlg/message_box.h"
#include "platform/commdlg/save_file.h"

#include <string>

namespace {

constexpr char16_t CourseFilter[] = u"Course files (*.vkc)\0*.vkc\0";

// A course file that changed on disk since it was opened or saved here (another program wrote
// it) is replaced only when the user says so.
bool MayReplace(const Course& course, const char16_t* name) {
    if (!TextEqual(name, course.path) || !course.hold.ChangedOnDisk(name))
        return true;
    std::u16string fileName(name);
    fileName.erase(0, fileName.rfind(u'/') + 1); // npos + 1 keeps it all
    const std::u16string question =
        fileName + u" was changed on disk by another program.\nReplace it with this course?";
    return platform::ShowMessageBox(nullptr, question.c_str(), u"Varnok", platform::BoxYesNo) ==
           platform::BoxAnswerYes;
}

} // namespace

bool Course::Save(bool askName) {
    if (!askName && modified == 0)
        return true;
    if (!askName && path[0] == 0 && IsPristine(*this))
        return true;
    char16_t name[CoursePathCapacity];
    CopyText(name, CoursePathCapacity, path);
    if (name[0] == 0 || askName) {
        platform::SaveFileRecord record;
        record.owner = SaveDialogOwner();
        record.filter = CourseFilter; // the literal's own NUL ends the list
        record.fileName = name;
        record.fileNameCapacity = CoursePathCapacity;
        record.title = u"Save Course As";
        record.flags = platform::SaveFlagHideReadOnly;
        record.defaultExtension = u"vkc";
        if (!platform::AskSaveFileName(&record))
            return false;
        name[CoursePathCapacity - 1] = 0;
    }
    if (!MayReplace(*this, name))
        return false; // not saved: the course stays modified, nothing is shown
    if (!Write(name)) {
        ShowFileError(StringCourseSaveError, name, SaveFailureReason());
        return false;
    }
    CopyText(path, CoursePathCapacity, name);
    hold.Take(path);
    modified = 0;
    return true;
}

bool Course::Open(const char16_t* filePath) {
    if (!Save(false))
        return false;
    Reset(false);
    switch (Read(filePath)) {
    case ReadResult::NotOpened:
        ShowFileError(StringCourseLoadingError, filePath, OpenFailureReason());
        return false;
    case ReadResult::Failed:
        // Untitled, so the file that failed to load is never overwritten without the dialog.
        ShowFileError(StringCourseLoadingError, filePath, LoadFailureReason(filePath));
        return true;
    case ReadResult::Loaded:
        // Texts longer than a file stores are cut so that the course can be saved again; as
        // after a failed read it stays untitled, so the file is not replaced without the dialog.
        if (CutTextsToFileLimits(*this)) {
            ShowFileError(StringCourseLoadingError, filePath, CutTextsReason());
            return true;
        }
        // A path that the course cannot hold whole stays untitled rather than cut, so no save
        // ever goes to a different file.
        if (TextLength(filePath) < CoursePathCapacity) {
            CopyText(path, CoursePathCapacity, filePath);
            hold.Take(path);
        }
        return true;
    }
    return true;
}
