#pragma once
// What the session asks of the learner: a file name, whether to replace a file that another
// program changed, and a failure to report. The program hands it the window system's dialogs
// (app/dialog_prompts.h); the tests hand it a script.

#include <cstddef>
#include <string>

enum class SessionError {
    CourseLoading, // the file could not be opened or read whole
    CourseSave,    // the course could not be written
};

class SessionPrompts {
public:
    virtual ~SessionPrompts() = default;
    // Asks under which name to save. name holds the proposal (capacity characters with its
    // NUL) and receives the answer; false when the learner cancelled.
    virtual bool AskFileName(char16_t* name, size_t capacity) = 0;
    // Whether the course may replace the file at path, which another program changed since it
    // was opened or saved here.
    virtual bool MayReplaceChanged(const char16_t* path) = 0;
    // Reports the failure with the file at path and why ("Permission denied", "not a course
    // file").
    virtual void ShowError(SessionError error, const char16_t* path,
                           const std::u16string& reason) = 0;
};
