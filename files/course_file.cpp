// Course::Write and Course::Read: the course file on storage.

#include "files/course_reader.h"
#include "files/course_writer.h"
#include "model/course.h"
#include "platform/system/atomic_file.h"
#include "platform/system/save_journal.h"
#include "platform/system/system_error.h"

bool Course::Write(const char16_t* path) {
    // The new content replaces the old file only once it is complete and on the storage; any
    // failure before that leaves the old file as it was.
    platform::ForgetSystemError(); // so that a failure's reason is its own
    platform::AtomicFile target;
    if (!target.Begin(path))
        return false;
    platform::ForgetSystemError(); // what Begin looked for and did not find is no failure
    fileHandle = target.Handle();
    bool ok = WriteCourseFile(*this, fileHandle) == WriteResult::Written && target.Commit();
    fileHandle = platform::InvalidFile;
    return ok; // the temporary file is removed when the write or the commit failed
}

ReadResult Course::Read(const char16_t* path, bool* textsCut) {
    // A save cut off halfway while it wrote the file in place is finished first.
    platform::ForgetSystemError();
    fileHandle = platform::OpenFinishingInterruptedSave(path);
    if (fileHandle == platform::InvalidFile)
        return ReadResult::NotOpened;
    ReadResult result = ReadCourseFile(*this, fileHandle, textsCut);
    platform::CloseFile(fileHandle);
    fileHandle = platform::InvalidFile;
    return result;
}

ReadResult Course::ReadFromMemory(const uint8_t* bytes, size_t size) {
    return ReadCourseBytes(*this, bytes, size);
}
