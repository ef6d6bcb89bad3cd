#pragma once
// The records of a course file in file order, handed to whoever keeps them: the model, or a
// tool that prints each one as it comes and keeps none. Both see exactly the same course.

#include "model/course.h"
#include "model/entry.h"
#include "platform/system/file.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// A string as the file stores it: length little-endian 16-bit units at any byte address,
// valid only during the call that it is passed to. At least ReadAhead bytes after the units
// may be read (they are the file's next bytes, or room of the reader's).
struct StoredText {
    static constexpr size_t ReadAhead = 64;

    const uint8_t* units = nullptr;
    size_t length = 0;

    // Copies the units into text, which has room for length + 1, and ends it with a NUL of our
    // own whatever the file holds after them.
    void CopyTo(char16_t* text) const;
    // A copy in the string heap, never none (also for an empty text); null when the heap has no
    // room.
    char16_t* CopyToStringHeap() const;
};

// A new entry of the two stored texts (copied into the string heap) and the score; null when
// the heap has no room.
std::unique_ptr<Entry> NewStoredEntry(const StoredText& a, const StoredText& b, int32_t score);

class CourseRecordSink {
public:
    virtual ~CourseRecordSink() = default;
    // Each returns false to end the read as Failed (there was no memory to keep the record).
    virtual bool OnLesson(const StoredText& name) = 0;
    // Entries that come before any lesson record have no lesson and are not passed on.
    virtual bool OnEntry(const StoredText& a, const StoredText& b, int32_t score) = 0;
    virtual void OnCurrentLesson(int32_t value) = 0;
    virtual void OnDirection(int32_t value) = 0;
};

// Reads records up to the end record (Loaded). Anything else, a record or a value cut short
// among them, ends the read as Failed; the records passed on before it stay passed on.
ReadResult ReadCourseRecords(CourseRecordSink& sink, platform::FileHandle file);
ReadResult ReadCourseRecords(CourseRecordSink& sink, const uint8_t* bytes, size_t size);
// Finishes a save of the file at path that was cut off halfway (platform/system/save_journal.h),
// opens the file, reads its records and closes it; NotOpened when it cannot be opened.
ReadResult ReadCourseRecordsAt(CourseRecordSink& sink, const char16_t* path);
