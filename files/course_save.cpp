// Course::Save and Course::Open: when the course is written, under which name, and how another
// course file replaces it.

#include "files/pristine.h"
#include "files/save_dialog_owner.h"
#include "files/show_error.h"
#include "model/course.h"
#include "model/lesson.h"
#include "model/text.h"
#include "platform/commdlg/save_file.h"

namespace {

constexpr char16_t kFilter[] = u"Course files (*.vkc)\0*.vkc\0";

} // namespace

bool Course::Save(bool askName) {
    if (!askName && modified == 0) {
        return true;
    }
    if (!askName && path[0] == 0 && IsPristine(*this)) {
        return true;
    }
    char16_t name[CoursePathCapacity];
    CopyText(name, CoursePathCapacity, path);
    if (name[0] == 0 || askName) {
        platform::SaveFileRecord record;
        record.owner = SaveDialogOwner();
        record.filter = kFilter; // the literal's own NUL ends the list
        record.fileName = name;
        record.fileNameCapacity = CoursePathCapacity;
        record.title = u"Save Course As";
        record.flags = platform::SaveFlagHideReadOnly;
        record.defaultExtension = u"vkc";
        if (!platform::AskSaveFileName(&record)) {
            return false;
        }
        name[CoursePathCapacity - 1] = 0;
    }
    if (!Write(name)) {
        ShowError(StringCourseSaveError);
        return false;
    }
    CopyText(path, CoursePathCapacity, name);
    modified = 0;
    return true;
}

bool Course::Open(const char16_t* filePath) {
    if (!Save(false)) {
        return false;
    }
    Reset(false);
    switch (Read(filePath)) {
    case ReadResult::NotOpened:
        ShowError(StringCourseLoadingError);
        return false;
    case ReadResult::Failed:
        // Untitled, so the file that failed to load is never overwritten without the dialog.
        ShowError(StringCourseLoadingError);
        return true;
    case ReadResult::Loaded:
        // A path that the course cannot hold whole stays untitled rather than cut, so no save
        // ever goes to a different file.
        if (TextLength(filePath) < CoursePathCapacity) {
            CopyText(path, CoursePathCapacity, filePath);
        }
        return true;
    }
    return true;
}
