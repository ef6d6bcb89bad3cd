#include "files/course_reader.h"

#include "files/byte_input.h"
#include "files/course_format.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"

#include <bit>
#include <memory>

namespace {

// One huge page: the buffer costs one page fault and stays in the cache while it is parsed.
constexpr size_t kChunkSize = platform::kHugePageSize;

// A record header; false at the end of the input, on a read error or a header cut short.
bool ReadRecordHeader(ByteInput& input, uint16_t& tag, uint16_t& size) {
    return input.ReadU16(tag) && input.ReadU16(size);
}

// A new string-heap text, never none (also for n = 0). The stored terminator is read with the
// characters and then replaced by a NUL of our own, so the text ends inside its block whatever
// the file holds there. Null when the input ends inside the string.
char16_t* ReadString(ByteInput& input) {
    uint16_t length;
    if (!input.ReadU16(length)) {
        return nullptr;
    }
    size_t bytes = (size_t{length} + 1) * sizeof(char16_t); // 131072 for a length of 65535
    auto* text = static_cast<char16_t*>(StringHeap::Alloc(bytes));
    if (text == nullptr) {
        return nullptr;
    }
    if (!input.Read(text, bytes)) {
        StringHeap::Free(text);
        return nullptr;
    }
    if constexpr (std::endian::native == std::endian::big) {
        for (size_t i = 0; i < length; ++i) {
            text[i] = static_cast<char16_t>((text[i] >> 8) | (text[i] << 8));
        }
    }
    text[length] = 0;
    return text;
}

std::unique_ptr<Entry> ReadEntry(ByteInput& input) {
    auto entry = std::make_unique<Entry>();
    entry->textA = ReadString(input);
    if (entry->textA == nullptr) {
        return nullptr;
    }
    entry->textB = ReadString(input);
    int32_t score;
    if (entry->textB == nullptr || !input.ReadI32(score)) {
        return nullptr;
    }
    entry->SetScore(score);
    return entry;
}

ReadResult ReadRecords(Course& course, ByteInput& input) {
    uint16_t tag, size, headerValue;
    if (!ReadRecordHeader(input, tag, size) || tag != TagHeader || !input.ReadU16(headerValue)) {
        return ReadResult::Failed;
    }
    Lesson* lesson = nullptr; // the most recent lesson
    while (ReadRecordHeader(input, tag, size)) {
        switch (tag) {
        case TagEnd:
            return ReadResult::Loaded;
        case TagLesson: {
            char16_t* name = ReadString(input);
            if (name == nullptr) {
                return ReadResult::Failed;
            }
            lesson = new Lesson();
            lesson->name = name;
            course.lessons.SetAtGrow(course.lessons.size, lesson);
            break;
        }
        case TagEntry: {
            std::unique_ptr<Entry> entry = ReadEntry(input);
            if (!entry) {
                return ReadResult::Failed;
            }
            // An entry before any lesson has no lesson to go to and is passed over.
            if (lesson != nullptr) {
                lesson->AddEntry(entry.release());
            }
            break;
        }
        case TagCurrentLesson:
            if (!input.ReadI32(course.currentLesson)) {
                return ReadResult::Failed;
            }
            break;
        case TagDirection:
            if (!input.ReadI32(course.direction)) {
                return ReadResult::Failed;
            }
            break;
        default:
            if (!input.Skip(size)) {
                return ReadResult::Failed;
            }
            break;
        }
    }
    return ReadResult::Failed;
}

} // namespace

ReadResult ReadCourseFile(Course& course, platform::FileHandle file) {
    ByteInput input(file, kChunkSize);
    return ReadRecords(course, input);
}

ReadResult ReadCourseBytes(Course& course, const uint8_t* bytes, size_t size) {
    ByteInput input(bytes, size);
    return ReadRecords(course, input);
}
