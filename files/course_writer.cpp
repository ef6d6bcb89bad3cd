#include "files/course_writer.h"

#include "files/course_format.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/text.h"

#include <bit>
#include <cstring>

namespace {

constexpr size_t kBufferSize = size_t{1} << 20;

// Collects bytes and hands them to the file whenever the buffer is full.
class ByteOutput {
public:
    ByteOutput(platform::FileHandle file, std::vector<uint8_t>& bytes) : file(file), bytes(bytes) {}

    void Put(const void* data, size_t count) {
        auto* from = static_cast<const uint8_t*>(data);
        if (file != platform::InvalidFile && bytes.size() + count > kBufferSize) {
            Flush();
        }
        bytes.insert(bytes.end(), from, from + count);
    }
    void PutU16(size_t value) {
        uint8_t b[2] = {uint8_t(value), uint8_t(value >> 8)};
        Put(b, 2);
    }
    void PutI32(int32_t value) {
        auto v = static_cast<uint32_t>(value);
        uint8_t b[4] = {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
        Put(b, 4);
    }
    void PutRecordHeader(uint16_t tag, size_t size) {
        PutU16(tag);
        PutU16(size);
    }
    // A string of the given length: n, the characters and a NUL.
    void PutString(const char16_t* text, size_t length) {
        PutU16(length);
        if (length > 0) {
            if constexpr (std::endian::native == std::endian::little) {
                Put(text, length * sizeof(char16_t));
            } else {
                for (size_t i = 0; i < length; ++i) {
                    PutU16(text[i]);
                }
            }
        }
        PutU16(0);
    }
    // False when any write to the file failed.
    bool Flush() {
        if (file != platform::InvalidFile && !bytes.empty()) {
            ok = platform::WriteFile(file, bytes.data(), bytes.size()) && ok;
            bytes.clear();
        }
        return ok;
    }

private:
    platform::FileHandle file;
    std::vector<uint8_t>& bytes;
    bool ok = true;
};

WriteResult WriteRecords(const Course& course, ByteOutput& out) {
    out.PutRecordHeader(TagHeader, 2);
    out.PutU16(HeaderValue);
    for (int32_t l = 0; l < course.LessonCount(); ++l) {
        const Lesson* lesson = course.LessonAt(l);
        if (lesson == nullptr) {
            continue;
        }
        size_t nameLength = TextLength(lesson->name);
        if (!LessonNameFits(nameLength)) {
            return WriteResult::TooLong;
        }
        out.PutRecordHeader(TagLesson, 2 * nameLength + 4);
        out.PutString(lesson->name, nameLength);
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
            out.PutRecordHeader(TagEntry, 2 * lengthA + 2 * lengthB + 12);
            out.PutString(entry->textA, lengthA);
            out.PutString(entry->textB, lengthB);
            out.PutI32(entry->score);
        }
    }
    out.PutRecordHeader(TagCurrentLesson, 4);
    out.PutI32(course.currentLesson);
    out.PutRecordHeader(TagDirection, 4);
    out.PutI32(course.direction);
    out.PutRecordHeader(TagEnd, 0);
    return out.Flush() ? WriteResult::Written : WriteResult::WriteFailed;
}

} // namespace

WriteResult WriteCourseFile(const Course& course, platform::FileHandle file) {
    std::vector<uint8_t> buffer;
    buffer.reserve(kBufferSize);
    ByteOutput out(file, buffer);
    return WriteRecords(course, out);
}

WriteResult WriteCourseBytes(const Course& course, std::vector<uint8_t>& bytes) {
    ByteOutput out(platform::InvalidFile, bytes);
    return WriteRecords(course, out);
}
