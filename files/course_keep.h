#pragma once
// Keeping the course when the program is ended from outside (its terminal closed, or a
// termination signal): what Exit would save is saved without any dialog, and what has no file
// of its own, or cannot be written to it, goes to a new recovery file.

#include "platform/system/file_hold.h"
#include "platform/system/local_time.h"

#include <string>
#include <vector>

class Course;

enum class KeepResult {
    NothingToKeep, // unchanged since its last save, or untitled and pristine
    Saved,         // written to its own file
    Recovered,     // written to a new recovery file
    Diverted,      // its own file changed on disk: left alone, the course in a recovery file
    Lost,          // no file could be written
};

// Saves a changed course that has a path to that path, unless that file changed on disk since
// the course read or saved it (as a save with the user there would ask first). An untitled
// course that is not pristine, one whose own file changed or cannot be written, is written to a
// new file named by RecoveryFileName in the first of folders that takes it (an empty folder is
// the working folder), no more open to others than the course's own file (0600 when it has
// none); an existing file is never replaced. recoveryPath receives the recovery file's path.
// hold is the session's hold on the course's file (session/session.h).
KeepResult KeepCourseUnasked(Course& course, platform::FileHold& hold,
                             const std::vector<std::u16string>& folders,
                             const platform::LocalTime& now, std::u16string& recoveryPath);

// "varnok-recovered-YYYYMMDD-HHMMSS.vkc" for the first attempt, then "...-HHMMSS-2.vkc" and
// so on.
std::u16string RecoveryFileName(const platform::LocalTime& when, int attempt);

// Keeps the course of a program ended from outside, in the working folder or else in the
// home folder, and reports on standard error, once the terminal is back, where an unsaved
// course went or that it was lost. Returns the process status: 0, or 1 when it was lost.
int KeepCourseAtOutsideEnd(Course& course, platform::FileHold& hold);
