/*
 * Lays course-file records out byte by byte in a buffer and passes the buffer on when the next
 * record would not fit. The bytes end up in a vector, in a file written on the calling thread, or
 * in a file written through a background writer; Room, Reserve and Send choose by memory_ and
 * writer_. The record functions report missing room or texts that are too long, but a failed file
 * write is only kept in ok_, so the result is known after Flush.
 */
#include "files/record_output.h"

#include "files/course_format.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/text.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace {

// One huge page: the buffer costs one page fault and stays in the cache between writes.
constexpr size_t BufferSize = platform::HugePageSize;

// Written bytes after which a flush is asked for, in the background, so that the flush at the
// end of a large file waits for little more than the last of them.
constexpr size_t SyncStep = size_t{8} << 20;

// Little-endian stores into a record being put together.
uint8_t* PutU16(uint8_t* at, size_t value) {
    // The casts drop everything above 16 bits, so lengths and sizes have to be checked against the
    // format before they get here.
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
    return at + 2;
}

uint8_t* PutI32(uint8_t* at, int32_t value) {
    // Shifting the unsigned copy gives the two's complement bytes of a negative value: -1 is
    // stored as FF FF FF FF.
    auto v = static_cast<uint32_t>(value);
    at[0] = uint8_t(v);
    at[1] = uint8_t(v >> 8);
    at[2] = uint8_t(v >> 16);
    at[3] = uint8_t(v >> 24);
    return at + 4;
}

// A string of the given length: n, the characters and a NUL; 2n + 4 bytes.
uint8_t* PutString(uint8_t* at, const char16_t* text, size_t length) {
    at = PutU16(at, length);
    if constexpr (std::endian::native == std::endian::little) {
        // An empty text may come as a null pointer, which memcpy must not be given even for zero
        // bytes.
        if (length > 0) {
            std::memcpy(at, text, length * sizeof(char16_t));
            at += length * sizeof(char16_t);
        }
    } else {
        for (size_t i = 0; i < length; ++i)
            at = PutU16(at, text[i]);
    }
    // The stored length leaves this NUL out: "Hi" becomes 02 00 48 00 69 00 00 00, 8 bytes for a
    // length of 2.
    return PutU16(at, 0);
}

// A record with a 4-byte payload.
bool PutValueRecord(RecordOutput& out, uint16_t tag, int32_t value) {
    uint8_t* at = out.Room(8);
    if (at == nullptr)
        return false;
    PutI32(PutU16(PutU16(at, tag), 4), value);
    return true;
}

} // namespace

RecordOutput::RecordOutput(platform::FileHandle file)
    : file_(file), block_(BufferSize), data_(block_.Data()), capacity_(block_.Size()) {}

void RecordOutput::WriteInBackground() {
    if (memory_ != nullptr || writer_ != nullptr)
        return;
    // What is already buffered must reach the file before the new thread writes anything, or the
    // records would be out of order.
    Send();
    // Three blocks: one filling, one being written, one waiting for it.
    writer_ = std::make_unique<platform::BackgroundWrite>(file_, BufferSize, 3,
                                                          [this](size_t bytes) { Sent(bytes); });
    block_ = platform::MappedBlock();
    data_ = writer_->Block();
    capacity_ = data_ != nullptr ? BufferSize : 0;
}

RecordOutput::RecordOutput(std::vector<uint8_t>& bytes) : memory_(&bytes) {}

// The pointer is good until the next call that adds output: the vector may move when it grows, and
// the buffer may be sent and filled again.
uint8_t* RecordOutput::Room(size_t count) {
    if (memory_ != nullptr) {
        size_t used = memory_->size();
        memory_->resize(used + count);
        return memory_->data() + used;
    }
    if (capacity_ - used_ < count)
        Send();
    if (data_ == nullptr)
        return nullptr;
    uint8_t* at = data_ + used_;
    used_ += count;
    return at;
}

// used_ stays as it is, so a Send before Take would not include the reserved bytes. In memory the
// vector really grows, and Take shrinks it back to the part in use.
uint8_t* RecordOutput::Reserve(size_t count) {
    if (memory_ != nullptr) {
        reservedAt_ = memory_->size();
        memory_->resize(reservedAt_ + count);
        return memory_->data() + reservedAt_;
    }
    if (capacity_ - used_ < count)
        Send();
    return data_ != nullptr ? data_ + used_ : nullptr;
}

void RecordOutput::Take(size_t count) {
    if (memory_ != nullptr)
        memory_->resize(reservedAt_ + count);
    else
        used_ += count;
}

bool RecordOutput::Append(const uint8_t* bytes, size_t count) {
    if (memory_ != nullptr) {
        memory_->insert(memory_->end(), bytes, bytes + count);
        return true;
    }
    // A block may be larger than the buffer and is split wherever the buffer ends: with 100 bytes
    // free, 250 bytes go as 100, a Send, then 150.
    while (count > 0) {
        if (used_ == capacity_)
            Send();
        if (data_ == nullptr)
            return false;
        size_t step = std::min(count, capacity_ - used_);
        std::memcpy(data_ + used_, bytes, step);
        used_ += step;
        bytes += step;
        count -= step;
    }
    return true;
}

bool RecordOutput::AppendInPlace(const uint8_t* bytes, size_t count) {
    // Below this a write of their own would cost more than the copy.
    constexpr size_t InPlaceBytes = size_t(64) << 10;
    if (writer_ == nullptr || count < InPlaceBytes)
        return Append(bytes, count);
    // The buffered records come earlier in the file, so they are handed over before the caller's
    // bytes.
    Send();
    writer_->HandBytes(bytes, count);
    return true;
}

bool RecordOutput::Flush() {
    Send();
    // The writing thread creates and uses sync_ through Sent, so it must have finished before
    // sync_ is touched here. The calls stand left of ok_ so that they still run after an earlier
    // failure.
    if (writer_ != nullptr)
        ok_ = writer_->Wait() && ok_;
    if (sync_ != nullptr) {
        ok_ = sync_->Finish() && ok_;
        sync_.reset();
    }
    return ok_;
}

void RecordOutput::Send() {
    if (memory_ != nullptr || used_ == 0)
        return;
    if (writer_ != nullptr) {
        writer_->Hand(used_);
        used_ = 0;
        data_ = writer_->Block();
        if (data_ == nullptr) {
            capacity_ = 0;
            ok_ = false;
        }
        return;
    }
    // The buffer is emptied even when the write fails; the left operand runs first, so later
    // blocks are still tried while ok_ stays false.
    ok_ = platform::WriteFile(file_, data_, used_) && ok_;
    Sent(used_);
    used_ = 0;
}

// On the writing thread where there is one.
void RecordOutput::Sent(size_t bytes) {
    unsynced_ += bytes;
    if (unsynced_ >= SyncStep) {
        if (sync_ == nullptr)
            sync_ = std::make_unique<platform::BackgroundSync>(file_);
        sync_->Request();
        unsynced_ = 0;
    }
}

bool PutHeaderRecord(RecordOutput& out) {
    uint8_t* at = out.Room(6);
    if (at == nullptr)
        return false;
    PutU16(PutU16(PutU16(at, TagHeader), 2), HeaderValue);
    return true;
}

// The size field does not count the 4 bytes of tag and size: a name of 7 units has size 18 and
// takes 22 bytes.
WriteResult PutLessonRecord(RecordOutput& out, const char16_t* name, size_t length) {
    if (!LessonNameFits(length))
        return WriteResult::TooLong;
    size_t size = 2 * length + 4;
    uint8_t* at = out.Room(4 + size);
    if (at == nullptr)
        return WriteResult::WriteFailed;
    PutString(PutU16(PutU16(at, TagLesson), size), name, length);
    return WriteResult::Written;
}

WriteResult PutEntryRecord(RecordOutput& out, const char16_t* a, size_t lengthA, const char16_t* b,
                           size_t lengthB, int32_t score) {
    if (!EntryTextsFit(lengthA, lengthB))
        return WriteResult::TooLong;
    // Two strings of 2n + 4 bytes and a 4-byte score: lengths 3 and 5 give size 28 and a record of
    // 32 bytes.
    size_t size = 2 * lengthA + 2 * lengthB + 12;
    uint8_t* at = out.Room(4 + size);
    if (at == nullptr)
        return WriteResult::WriteFailed;
    at = PutString(PutU16(PutU16(at, TagEntry), size), a, lengthA);
    PutI32(PutString(at, b, lengthB), score);
    return WriteResult::Written;
}

bool EntryInPlace::Begin(RecordOutput& out, size_t mostA, size_t mostB) {
    if constexpr (std::endian::native != std::endian::little)
        return false;
    // The first test keeps the subtraction in the second from wrapping below zero; adding the two
    // lengths instead could overflow.
    if (mostA > MaxEntryTextsLength || mostB > MaxEntryTextsLength - mostA)
        return false;
    out_ = &out;
    start_ = out.Reserve(16 + 2 * (mostA + mostB + 2 * Spare));
    return start_ != nullptr;
}

void EntryInPlace::Finish(size_t lengthA, size_t lengthB, int32_t score) {
    out_->Take(PutEntryAround(start_, lengthA, lengthB, score));
}

// Must run after both texts are in place, since it overwrites what whole-block stores left behind
// them. For lengths 3 and 5, A fills bytes 6 to 11, its NUL is at 12, B's length at 14, B at 16 to
// 25, its NUL at 26 and the score at 28, 32 bytes in all.
size_t PutEntryAround(uint8_t* start, size_t lengthA, size_t lengthB, int32_t score) {
    uint8_t* at = PutU16(PutU16(start, TagEntry), 2 * lengthA + 2 * lengthB + 12);
    PutU16(at, lengthA);
    at = PutU16(PutU16(at + 2 + 2 * lengthA, 0), lengthB);
    PutI32(PutU16(at + 2 * lengthB, 0), score);
    return 16 + 2 * (lengthA + lengthB);
}

WriteResult PutLessonSection(RecordOutput& out, const Lesson& lesson) {
    WriteResult result = PutLessonRecord(out, lesson.name, TextLength(lesson.name));
    // Stops at the first record that fails and returns its result; empty entry slots are skipped
    // without a record.
    for (int32_t e = 0; e < lesson.EntryCount() && result == WriteResult::Written; ++e) {
        const Entry* entry = lesson.EntryAt(e);
        if (entry != nullptr) {
            result = PutEntryRecord(out, entry->textA, TextLength(entry->textA), entry->textB,
                                    TextLength(entry->textB), entry->score);
        }
    }
    return result;
}

bool PutClosingRecords(RecordOutput& out, int32_t currentLesson, int32_t direction) {
    uint8_t* at;
    // The chain ends at the first record without room, so at is used only after the last Room has
    // set it.
    if (!PutValueRecord(out, TagCurrentLesson, currentLesson) ||
        !PutValueRecord(out, TagDirection, direction) || (at = out.Room(4)) == nullptr)
        return false;
    PutU16(PutU16(at, TagEnd), 0);
    return true;
}
