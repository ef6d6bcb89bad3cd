/*
 * Checks a course path, opens what it names and turns each way of failing into an outcome with a
 * short reason. The three public loaders share one template, which tests the path's form, then the
 * kind of file, and only then calls the reader it was given; they differ in where the records go.
 * When a read fails, the file's first bytes are looked at again to tell a damaged course from some
 * other file. The reason is left untouched when loading succeeds.
 */
#include "tools/vkc/course_file.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>

#include "files/course_records.h"
#include "model/course.h"
#include "platform/system/save_journal.h"
#include "platform/system/utf.h"

namespace {

// The course file's first record is its header, tag 1. A file that starts otherwise is not a
// course file; one that starts so but fails later is cut off or damaged.
bool StartsWithHeader(const std::string& file) {
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> stream(std::fopen(file.c_str(), "rb"),
                                                           &std::fclose);
    unsigned char bytes[4];
    // The tag is a byte 1 followed by a byte 0. The other two bytes are read but not compared, so
    // a file of fewer than four bytes does not count as a course.
    return stream != nullptr && std::fread(bytes, 1, 4, stream.get()) == 4 && bytes[0] == 1 &&
           bytes[1] == 0;
}

} // namespace

bool CoursePath(std::string_view file, std::u16string& path) {
    path = platform::ToUtf16(file);
    // Strictly less, which leaves room for the closing zero in the course's field. A zero inside
    // the path is refused because the path is handed on as a zero-terminated string and would end
    // there.
    return !path.empty() && path.size() < sizeof(Course::path) / sizeof(char16_t) &&
           path.find(u'\0') == std::u16string::npos;
}

bool PathExists(std::string_view file) {
    std::error_code error;
    // The link itself is looked at, not its target. A failure other than "not found", such as a
    // folder that may not be searched, counts as existing.
    return std::filesystem::symlink_status(std::filesystem::path(file), error).type() !=
           std::filesystem::file_type::not_found;
}

namespace {

// The checks and reasons common to both ways of loading; read reads the records of the path.
template <typename ReadAt>
LoadOutcome Load(std::string_view file, std::string& reason, ReadAt read) {
    std::u16string path;
    if (!CoursePath(file, path)) {
        reason = "the path is too long for a course";
        return LoadOutcome::NotOpened;
    }
    std::error_code error;
    // Unlike PathExists this follows links, so a broken link is "no such file" here. When the
    // status cannot be found out for another reason, the type is none of those named and the file
    // is refused as not regular.
    std::filesystem::file_status status =
        std::filesystem::status(std::filesystem::path(file), error);
    if (status.type() == std::filesystem::file_type::not_found) {
        reason = "no such file";
        return LoadOutcome::NotOpened;
    }
    if (status.type() == std::filesystem::file_type::directory) {
        reason = "is a folder, not a course file";
        return LoadOutcome::NotOpened;
    }
    // A pipe or a device would be waited on, perhaps for ever.
    if (status.type() != std::filesystem::file_type::regular) {
        reason = "is not a regular file";
        return LoadOutcome::NotOpened;
    }
    switch (read(path.c_str())) {
    case ReadResult::Loaded:
        return LoadOutcome::Loaded;
    case ReadResult::NotOpened:
        reason = "cannot be opened";
        return LoadOutcome::NotOpened;
    case ReadResult::Failed:
        break;
    }
    reason = StartsWithHeader(std::string(file)) ? "the file is cut off or damaged"
                                                 : "not a course file";
    return LoadOutcome::Failed;
}

} // namespace

std::string_view HoldRefusal(platform::ExclusiveHold held) {
    switch (held) {
    case platform::ExclusiveHold::Busy:
        return ": is open in Varnok; close it there first";
    case platform::ExclusiveHold::Writing:
        return ": another vkc import is changing it; try again when that one ends";
    case platform::ExclusiveHold::Taken:
    case platform::ExclusiveHold::NoFile:
        break;
    }
    return {};
}

LoadOutcome LoadCourse(Course& course, std::string_view file, std::string& reason) {
    // Emptied before any check, so a course that could not be opened is left empty and does not
    // keep its earlier content.
    course.Reset(false);
    return Load(file, reason, [&](const char16_t* path) { return course.Read(path); });
}

LoadOutcome LoadCourseRecords(CourseRecordSink& sink, std::string_view file, std::string& reason) {
    return Load(
        file, reason, [&](const char16_t* path) { return ReadCourseRecordsAt(sink, path); });
}

LoadOutcome LoadCourseFile(std::string_view file, std::string& reason,
                           const std::function<ReadResult(platform::FileHandle)>& read) {
    return Load(
        file, reason,
        [&](const char16_t* path) {
            // As ReadCourseRecordsAt: a save cut off halfway is finished first.
            platform::FileHandle opened = platform::OpenFinishingInterruptedSave(path);
            if (opened == platform::InvalidFile)
                return ReadResult::NotOpened;
            ReadResult result = read(opened);
            // The handle is closed here whatever the result, so read must not close it or keep it.
            platform::CloseFile(opened);
            return result;
        });
}
