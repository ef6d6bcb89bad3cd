#pragma once
// Course-file records put together in place, one at a time, in one large buffer that goes to
// the file whenever it is full (or into bytes in memory). The course writer writes a whole
// course with them; the course tool writes a course while its entries arrive.

#include "platform/system/background_sync.h"
#include "platform/system/file.h"
#include "platform/system/heap.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

struct Lesson;

enum class WriteResult { Written, TooLong, WriteFailed };

class RecordOutput {
public:
    explicit RecordOutput(platform::FileHandle file);
    explicit RecordOutput(std::vector<uint8_t>& bytes);
    RecordOutput(const RecordOutput&) = delete;
    RecordOutput& operator=(const RecordOutput&) = delete;

    // Where the next count bytes go (count at most 65539: one record); null when the buffer
    // cannot be had.
    uint8_t* Room(size_t count);
    // Sends what is buffered to the file and waits for a flush to the storage under way; false
    // when any write or flush failed.
    bool Flush();

private:
    void Send();

    platform::FileHandle file_ = platform::InvalidFile;
    std::vector<uint8_t>* memory_ = nullptr;
    platform::MappedBlock block_;
    std::unique_ptr<platform::BackgroundSync> sync_; // made once the file has grown large
    size_t used_ = 0;
    size_t unsynced_ = 0; // bytes written since the last flush was asked for
    bool ok_ = true;
};

// The records themselves. TooLong: a lesson name or an entry's texts do not fit the format's
// 16-bit sizes, and nothing of the record was written.
bool PutHeaderRecord(RecordOutput& out);
WriteResult PutLessonRecord(RecordOutput& out, const char16_t* name, size_t length);
WriteResult PutEntryRecord(RecordOutput& out, const char16_t* a, size_t lengthA, const char16_t* b,
                           size_t lengthB, int32_t score);
// A lesson's part of the file: its record and one for each of its entries.
WriteResult PutLessonSection(RecordOutput& out, const Lesson& lesson);
// The current lesson, the direction and the end record.
bool PutClosingRecords(RecordOutput& out, int32_t currentLesson, int32_t direction);
