#pragma once
// Course-file records put together in place, one at a time, in one large buffer that goes to
// the file whenever it is full (or into bytes in memory). The course writer writes a whole
// course with them; the course tool writes a course while its entries arrive.

#include "platform/system/background_sync.h"
#include "platform/system/background_write.h"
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

    // From now on the buffer goes to the file from a thread of its own while the next one
    // fills: for a writer whose own thread sets the pace. Not while a Reserve is open.
    void WriteInBackground();
    // Where the next count bytes go (count at most 65539: one record); null when the buffer
    // cannot be had.
    uint8_t* Room(size_t count);
    // The same room, not yet part of the output: Take(n) makes its first n bytes part of it.
    // Anything put before that goes over it.
    uint8_t* Reserve(size_t count);
    void Take(size_t count);
    // Whole records made elsewhere, count bytes of them; false when the buffer cannot be had.
    bool Append(const uint8_t* bytes, size_t count);
    // The same for records that stay where they are until Written(Mark()) (asked after this)
    // is true: the writing thread of WriteInBackground then writes them from there. Few bytes,
    // or without that thread, they are copied as by Append.
    bool AppendInPlace(const uint8_t* bytes, size_t count);
    uint64_t Mark() const { return writer_ != nullptr ? writer_->Handed() : 0; }
    // Whether what was put up to mark is written; waits for it when wait is set.
    bool Written(uint64_t mark, bool wait) {
        return writer_ == nullptr || writer_->Written(mark, wait);
    }
    // Sends what is buffered to the file and waits for a flush to the storage under way; false
    // when any write or flush failed.
    bool Flush();

private:
    void Send();
    void Sent(size_t bytes);

    platform::FileHandle file_ = platform::InvalidFile;
    std::vector<uint8_t>* memory_ = nullptr;
    platform::MappedBlock block_;
    uint8_t* data_ = nullptr; // the buffer: block_, or the writing thread's block
    size_t capacity_ = 0;
    std::unique_ptr<platform::BackgroundSync> sync_; // made once the file has grown large
    size_t used_ = 0;
    size_t reservedAt_ = 0; // the size of memory_ before Reserve
    size_t unsynced_ = 0;   // bytes written since the last flush was asked for
    bool ok_ = true;
    std::unique_ptr<platform::BackgroundWrite> writer_; // last: it ends before what it uses
};

// An entry record whose texts are decoded straight into it (little-endian systems only): Begin
// with the most units each text can have, A at TextA, then B at TextB once A's length is known,
// each with Spare more units for whole-block stores; Finish puts the rest of the record around
// them. Nothing else may go to out in between.
class EntryInPlace {
public:
    static constexpr size_t Spare = 32;
    // False when the texts might not fit one record, or the room cannot be had.
    bool Begin(RecordOutput& out, size_t mostA, size_t mostB);
    char16_t* TextA() const { return reinterpret_cast<char16_t*>(start_ + 6); }
    char16_t* TextB(size_t lengthA) const {
        return reinterpret_cast<char16_t*>(start_ + 10 + 2 * lengthA);
    }
    // The texts have the given lengths (they fit the format).
    void Finish(size_t lengthA, size_t lengthB, int32_t score);

private:
    RecordOutput* out_ = nullptr;
    uint8_t* start_ = nullptr;
};

// The rest of an entry record around its texts, A at start + 6 and B at start + 10 + 2 *
// lengthA (as EntryInPlace has them); the record's size.
size_t PutEntryAround(uint8_t* start, size_t lengthA, size_t lengthB, int32_t score);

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
