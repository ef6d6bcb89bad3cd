// Session::Save and Session::Open: when the course is written, under which name, and how another
// course file replaces it.

#include "files/failure_reason.h"
#include "files/pristine.h"
#include "model/lesson.h"
#include "model/text.h"
#include "session/session.h"
#include "session/session_prompts.h"

Session::Session(SessionPrompts& prompts) : prompts(prompts) {
    course.store = this;
}

Session::~Session() {
    course.store = nullptr;
}

void Session::Untitled() {
    hold.Release();
}

bool Session::Save(bool askName) {
    if (!askName && course.modified == 0)
        return true;
    if (!askName && course.path[0] == 0 && IsPristine(course))
        return true;
    char16_t name[CoursePathCapacity];
    CopyText(name, CoursePathCapacity, course.path);
    if (name[0] == 0 || askName) {
        if (!prompts.AskFileName(name, CoursePathCapacity))
            return false;
        name[CoursePathCapacity - 1] = 0;
    }
    // A course file that changed on disk since it was opened or saved here (another program
    // wrote it) is replaced only when the user says so.
    if (TextEqual(name, course.path) && hold.ChangedOnDisk(name) &&
        !prompts.MayReplaceChanged(name))
        return false; // not saved: the course stays modified, nothing is shown
    if (!course.Write(name)) {
        prompts.ShowError(SessionError::CourseSave, name, SaveFailureReason());
        return false;
    }
    CopyText(course.path, CoursePathCapacity, name);
    hold.Take(course.path);
    course.modified = 0;
    return true;
}

bool Session::Open(const char16_t* filePath) {
    if (!Save(false))
        return false;
    course.Reset(false);
    bool textsCut = false;
    switch (course.Read(filePath, &textsCut)) {
    case ReadResult::NotOpened:
        prompts.ShowError(SessionError::CourseLoading, filePath, OpenFailureReason());
        return false;
    case ReadResult::Failed:
        // Untitled, so the file that failed to load is never overwritten without the dialog.
        prompts.ShowError(SessionError::CourseLoading, filePath, LoadFailureReason(filePath));
        return true;
    case ReadResult::Loaded:
        // Texts longer than a file stores were cut as they were read, so that the course can be
        // saved again; as after a failed read it stays untitled, so the file is not replaced
        // without the dialog.
        if (textsCut) {
            prompts.ShowError(SessionError::CourseLoading, filePath, CutTextsReason());
            return true;
        }
        // A path that the course cannot hold whole stays untitled rather than cut, so no save
        // ever goes to a different file.
        if (TextLength(filePath) < CoursePathCapacity) {
            CopyText(course.path, CoursePathCapacity, filePath);
            hold.Take(course.path);
        }
        return true;
    }
    return true;
}

bool Session::New() {
    if (!Save(false))
        return false;
    course.Reset(true);
    return true;
}

void Session::StartNamed(const char16_t* path) {
    course.Reset(true);
    if (TextLength(path) >= CoursePathCapacity)
        return;
    CopyText(course.path, CoursePathCapacity, path);
    hold.TakeAbsent();
}
