#include "files/course_writer.h"

#include "files/course_format.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/text.h"
#include "platform/system/heap.h"

#include <bit>
#include <cstring>

namespace {

// One huge page: the buffer costs one page fault and stays in the cache between writes.
constexpr size_t kBufferSize = platform::kHugePageSize;

// Collects records and hands them to the file whenever the buffer is full, or appends them to
// bytes in memory. Each record is put together in place: Room gives where its bytes go.
class ByteOutput {
public:
    explicit ByteOutput(platform::FileHandle file) : file(file), block(kBufferSize) {
        ok = block.Data() != nullptr;
    }
    explicit ByteOutput(std::vector<uint8_t>& bytes) : memory(&bytes) {}

    // Where the next count bytes go (count at most 65539: one record); null when the buffer
    // cannot be had.
    uint8_t* Room(size_t count) {
        if (memory != nullptr) {
            size_t used = memory->size();
            memory->resize(used + count);
            return memory->data() + used;
        }
        if (block.Data() == nullptr) {
            return nullptr;
        }
        if (block.Size() - used < count) {
            Flush();
        }
        uint8_t* at = block.Data() + used;
        used += count;
        return at;
    }
    // False when any write to the file failed.
    bool Flush() {
        if (memory == nullptr && used > 0) {
            ok = platform::WriteFile(file, block.Data(), used) && ok;
            used = 0;
        }
        return ok;
    }

private:
    platform::FileHandle file = platform::InvalidFile;
    std::vector<uint8_t>* memory = nullptr;
    platform::MappedBlock block;
    size_t used = 0;
    bool ok = true;
};

// Little-endian stores into a record being put together.
uint8_t* PutU16(uint8_t* at, size_t value) {
    at[0] = uint8_t(value);
    at[1] = uint8_t(value >> 8);
    return at + 2;
}

uint8_t* PutI32(uint8_t* at, int32_t value) {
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
        if (length > 0) {
            std::memcpy(at, text, length * sizeof(char16_t));
            at += length * sizeof(char16_t);
        }
    } else {
        for (size_t i = 0; i < length; ++i) {
            at = PutU16(at, text[i]);
        }
    }
    return PutU16(at, 0);
}

// A record with a 4-byte payload.
bool PutValueRecord(ByteOutput& out, uint16_t tag, int32_t value) {
    uint8_t* at = out.Room(8);
    if (at == nullptr) {
        return false;
    }
    PutI32(PutU16(PutU16(at, tag), 4), value);
    return true;
}

WriteResult WriteRecords(const Course& course, ByteOutput& out) {
    uint8_t* at = out.Room(6);
    if (at == nullptr) {
        return WriteResult::WriteFailed;
    }
    PutU16(PutU16(PutU16(at, TagHeader), 2), HeaderValue);
    for (int32_t l = 0; l < course.LessonCount(); ++l) {
        const Lesson* lesson = course.LessonAt(l);
        if (lesson == nullptr) {
            continue;
        }
        size_t nameLength = TextLength(lesson->name);
        if (!LessonNameFits(nameLength)) {
            return WriteResult::TooLong;
        }
        size_t size = 2 * nameLength + 4;
        if ((at = out.Room(4 + size)) == nullptr) {
            return WriteResult::WriteFailed;
        }
        PutString(PutU16(PutU16(at, TagLesson), size), lesson->name, nameLength);
        for (int32_t e = 0; e < lesson->EntryCount(); ++e) {
            const Entry* entry = lesson->EntryAt(e);
            if (entry == nullptr) {
                continue;
            }
            size_t lengthA = TextLength(entry->textA);
            size_t lengthB = TextLength(entry->textB);
            if (!EntryTextsFit(lengthA, lengthB)) {
                return WriteResult::TooLong;
            }
            size = 2 * lengthA + 2 * lengthB + 12;
            if ((at = out.Room(4 + size)) == nullptr) {
                return WriteResult::WriteFailed;
            }
            at = PutString(PutU16(PutU16(at, TagEntry), size), entry->textA, lengthA);
            PutI32(PutString(at, entry->textB, lengthB), entry->score);
        }
    }
    if (!PutValueRecord(out, TagCurrentLesson, course.currentLesson) ||
        !PutValueRecord(out, TagDirection, course.direction) || (at = out.Room(4)) == nullptr) {
        return WriteResult::WriteFailed;
    }
    PutU16(PutU16(at, TagEnd), 0);
    return out.Flush() ? WriteResult::Written : WriteResult::WriteFailed;
}

} // namespace

WriteResult WriteCourseFile(const Course& course, platform::FileHandle file) {
    ByteOutput out(file);
    return WriteRecords(course, out);
}

WriteResult WriteCourseBytes(const Course& course, std::vector<uint8_t>& bytes) {
    ByteOutput out(bytes);
    return WriteRecords(course, out);
}
