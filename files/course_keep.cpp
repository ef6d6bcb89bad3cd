/*
 * Keeps a changed course when nobody can be asked where it should go. KeepCourseAtOutsideEnd
 * gathers the folders and the time, and turns the result into a message and a process status.
 * KeepCourseUnasked tries the course's own file first and falls back on WriteRecoveryFile, which
 * goes through folders and names until WriteNewFile succeeds. The modified mark ties them
 * together: it is cleared once a file holds the course, so a second call finds nothing to keep.
 */
#include "files/course_keep.h"

#include "files/course_writer.h"
#include "files/pristine.h"
#include "model/course.h"
#include "platform/system/doc_folder.h"
#include "platform/system/exit_report.h"
#include "platform/system/file.h"
#include "platform/system/new_file.h"

namespace {

// More recovery files of one second in one folder than this means the folder is not usable.
constexpr int MaxAttempts = 100;

// Digits are put in front from the lowest up, then zeros until there are at least digits
// characters: 7 with digits 2 gives "7", then "07". A longer number is not cut, and 0 still gives
// a digit because the test comes after the body. value must not be negative.
void AppendNumber(std::u16string& text, int value, int digits) {
    std::u16string number;
    do {
        number.insert(number.begin(), static_cast<char16_t>(u'0' + value % 10));
        value /= 10;
    } while (value > 0 || static_cast<int>(number.size()) < digits);
    text += number;
}

// Writes the whole course into a file that did not exist; the file goes again on failure.
bool WriteNewFile(const Course& course, const std::u16string& path, unsigned mode) {
    const platform::FileHandle file = platform::CreateNewFile(path.c_str(), mode);
    // Nothing is removed on this way out: a file already under this name is not ours.
    if (file == platform::InvalidFile)
        return false;
    const bool written =
        WriteCourseFile(course, file) == WriteResult::Written && platform::SyncFile(file);
    // Closed whether or not the write succeeded, and a failed close counts as a failed write.
    const bool closed = platform::CloseFile(file);
    if (written && closed)
        return true;
    platform::RemoveFile(path.c_str());
    return false;
}

// Sets recoveryPath only when a file was written. The mask 0666 lets no execute bit through: a
// course file of mode 0755 gives a recovery file of mode 0644.
bool WriteRecoveryFile(const Course& course, const platform::FileHold& hold,
                       const std::vector<std::u16string>& folders, const platform::LocalTime& now,
                       std::u16string& recoveryPath) {
    // The course's own file says who may read it, as it was read and as it is now; a course
    // without one is the user's alone.
    const unsigned mode =
        course.path[0] != 0 && hold.Held() ? hold.ModeNow(course.path) & 0666 : 0600;
    for (const std::u16string& folder : folders) {
        for (int attempt = 1; attempt <= MaxAttempts; ++attempt) {
            std::u16string path = folder.empty() ? std::u16string() : folder + u"/";
            path += RecoveryFileName(now, attempt);
            if (WriteNewFile(course, path, mode)) {
                recoveryPath = path;
                return true;
            }
            // WriteNewFile removes what it could not finish, so a file still standing here means
            // that the name was taken and the next attempt number is worth trying.
            if (!platform::FileExists(path.c_str()))
                break; // the folder does not take it: try the next one
        }
    }
    return false;
}

} // namespace

std::u16string RecoveryFileName(const platform::LocalTime& when, int attempt) {
    std::u16string name = u"varnok-recovered-";
    AppendNumber(name, when.year, 4);
    AppendNumber(name, when.month, 2);
    AppendNumber(name, when.day, 2);
    name += u'-';
    AppendNumber(name, when.hour, 2);
    AppendNumber(name, when.minute, 2);
    AppendNumber(name, when.second, 2);
    if (attempt > 1) {
        name += u'-';
        AppendNumber(name, attempt, 1);
    }
    return name + u".vkc";
}

KeepResult KeepCourseUnasked(Course& course, platform::FileHold& hold,
                             const std::vector<std::u16string>& folders,
                             const platform::LocalTime& now, std::u16string& recoveryPath) {
    recoveryPath.clear();
    if (course.modified == 0)
        return KeepResult::NothingToKeep;
    bool changedOnDisk = false;
    if (course.path[0] != 0) {
        // Whatever replaced the file is not the user's to lose: nobody is there to ask.
        changedOnDisk = hold.ChangedOnDisk(course.path);
        // When this write fails, the course goes on to the recovery file below with changedOnDisk
        // still false, which makes the result Recovered and not Diverted.
        if (!changedOnDisk && course.Write(course.path)) {
            hold.Take(course.path);
            course.modified = 0;
            return KeepResult::Saved;
        }
    } else if (IsPristine(course)) {
        return KeepResult::NothingToKeep;
    }
    if (!WriteRecoveryFile(course, hold, folders, now, recoveryPath))
        return KeepResult::Lost;
    // Reached only with the course in a recovery file; after Lost the mark stays set.
    course.modified = 0;
    return changedOnDisk ? KeepResult::Diverted : KeepResult::Recovered;
}

int KeepCourseAtOutsideEnd(Course& course, platform::FileHold& hold) {
    std::u16string recoveryPath;
    std::vector<std::u16string> folders = {u""};
    // An unknown home folder is left out, since an empty name would mean the working folder a
    // second time.
    if (std::u16string home = platform::HomeFolder(); !home.empty())
        folders.push_back(home);
    const KeepResult result =
        KeepCourseUnasked(course, hold, folders, platform::CurrentLocalTime(), recoveryPath);
    switch (result) {
    case KeepResult::NothingToKeep:
    case KeepResult::Saved:
        return 0;
    case KeepResult::Recovered:
    case KeepResult::Diverted: {
        std::u16string line;
        if (course.path[0] != 0) {
            line = std::u16string(course.path) +
                   (result == KeepResult::Diverted
                        ? u" was changed on disk by another program and is left as it is; "
                        : u" could not be saved; ");
        }
        // front() needs a path that is not empty, which both of these results guarantee. A
        // relative path gets the working folder in front, so that the message makes sense from
        // anywhere.
        const std::u16string shown = recoveryPath.front() == u'/'
                                         ? recoveryPath
                                         : platform::WorkingFolder() + u"/" + recoveryPath;
        platform::ReportOnExit(line + u"the course was kept in " + shown);
        return 0;
    }
    case KeepResult::Lost:
        break;
    }
    platform::ReportOnExit(u"the course could not be saved: the changes of this session are lost");
    return 1;
}
