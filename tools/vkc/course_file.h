#pragma once
// Opening a course file for the tool's commands, with a reason the user can act on when it
// does not load.

#include <functional>
#include <string>
#include <string_view>

#include "model/course.h"
#include "platform/system/file.h"
#include "platform/system/file_hold.h"

class CourseRecordSink;

enum class LoadOutcome {
    Loaded,    // read to its end record
    Failed,    // read in part: not a course file, or cut off; the course holds what was read
    NotOpened, // missing, a folder, unreadable, or a path the course cannot hold
};

// UTF-16 form of a command-line path; false when it is empty or longer than the course's
// path field holds.
bool CoursePath(std::string_view file, std::u16string& path);

// True when something exists at the path (a broken link counts).
bool PathExists(std::string_view file);

// What stops the tool from writing the course, said after its name (": is open in ..."); empty
// when nothing does.
std::string_view HoldRefusal(platform::ExclusiveHold held);

// Empties the course and reads the file as the program does. On anything but Loaded, reason
// says why in a few words ("no such file", "not a course file", ...).
LoadOutcome LoadCourse(Course& course, std::string_view file, std::string& reason);

// Reads the file's records into sink one by one, as the program reads them, keeping none; the
// same checks and reasons as LoadCourse.
LoadOutcome LoadCourseRecords(CourseRecordSink& sink, std::string_view file, std::string& reason);

// The same checks and reasons, with read reading the records of the file opened for it.
LoadOutcome LoadCourseFile(std::string_view file, std::string& reason,
                           const std::function<ReadResult(platform::FileHandle)>& read);
