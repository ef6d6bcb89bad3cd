#include "files/course_records.h"

#include "files/byte_input.h"
#include "files/course_format.h"
#include "model/string_heap.h"
#include "platform/system/save_journal.h"

#include <bit>
#include <cstring>

static_assert(StoredText::ReadAhead <= ByteInput::ReadAhead);

namespace {

// Small enough to stay in the second-level cache between the read that fills it and the parse,
// and on small pages, of which only those used are touched; it holds the largest record (two
// strings of 65535 units, 262,154 bytes) whole.
constexpr size_t ChunkSize = size_t{512} << 10;

// Looks at count strings and then tail more bytes in place. On success the strings' units are
// set in texts and the record's whole size in bytes is returned; 0 when the input ends first.
size_t PeekStrings(ByteInput& input, StoredText* texts, size_t count, size_t tail) {
    size_t offsets[2];
    size_t size = 0;
    for (size_t i = 0; i < count; ++i) {
        const uint8_t* at = input.Peek(size + 2);
        if (at == nullptr)
            return 0;
        texts[i].length = U16At(at + size);
        offsets[i] = size + 2;
        // The units and the stored terminator, which is passed over: we end texts ourselves.
        size += 2 + (texts[i].length + 1) * sizeof(char16_t);
    }
    const uint8_t* at = input.Peek(size + tail);
    if (at == nullptr)
        return 0;
    for (size_t i = 0; i < count; ++i)
        texts[i].units = at + offsets[i];
    return size + tail;
}

ReadResult ReadRecords(CourseRecordSink& sink, ByteInput& input) {
    uint16_t tag, size, headerValue;
    if (!input.ReadU16(tag) || !input.ReadU16(size) || tag != TagHeader ||
        !input.ReadU16(headerValue))
        return ReadResult::Failed;
    bool haveLesson = false;
    while (input.ReadU16(tag) && input.ReadU16(size)) {
        switch (tag) {
        case TagEnd:
            return ReadResult::Loaded;
        case TagLesson: {
            StoredText name;
            size_t taken = PeekStrings(input, &name, 1, 0);
            if (taken == 0 || !sink.OnLesson(name))
                return ReadResult::Failed;
            input.Consume(taken);
            haveLesson = true;
            break;
        }
        case TagEntry: {
            StoredText texts[2];
            size_t taken = PeekStrings(input, texts, 2, sizeof(int32_t));
            if (taken == 0)
                return ReadResult::Failed;
            // An entry before any lesson has no lesson to go to and is passed over.
            if (haveLesson && !sink.OnEntry(texts[0], texts[1],
                                            I32At(texts[1].units + (texts[1].length + 1) * 2)))
                return ReadResult::Failed;
            input.Consume(taken);
            break;
        }
        case TagCurrentLesson: {
            int32_t value;
            if (!input.ReadI32(value))
                return ReadResult::Failed;
            sink.OnCurrentLesson(value);
            break;
        }
        case TagDirection: {
            int32_t value;
            if (!input.ReadI32(value))
                return ReadResult::Failed;
            sink.OnDirection(value);
            break;
        }
        default:
            if (!input.Skip(size))
                return ReadResult::Failed;
            break;
        }
    }
    return ReadResult::Failed;
}

} // namespace

void StoredText::CopyTo(char16_t* text) const {
    std::memcpy(text, units, length * sizeof(char16_t));
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < length; ++i)
            text[i] = static_cast<char16_t>((text[i] >> 8) | (text[i] << 8));
    text[length] = 0;
}

char16_t* StoredText::CopyToStringHeap() const {
    auto* text = static_cast<char16_t*>(StringHeap::Alloc((length + 1) * sizeof(char16_t)));
    if (text != nullptr)
        CopyTo(text);
    return text;
}

std::unique_ptr<Entry> NewStoredEntry(const StoredText& a, const StoredText& b, int32_t score) {
    auto entry = std::make_unique<Entry>();
    entry->textA = a.CopyToStringHeap();
    entry->textB = b.CopyToStringHeap();
    if (entry->textA == nullptr || entry->textB == nullptr)
        return nullptr;
    entry->SetScore(score);
    return entry;
}

ReadResult ReadCourseRecords(CourseRecordSink& sink, platform::FileHandle file) {
    ByteInput input(file, ChunkSize);
    return ReadRecords(sink, input);
}

ReadResult ReadCourseRecords(CourseRecordSink& sink, const uint8_t* bytes, size_t size) {
    ByteInput input(bytes, size);
    return ReadRecords(sink, input);
}

ReadResult ReadCourseRecordsAt(CourseRecordSink& sink, const char16_t* path) {
    // As Course::Read: a reader that only prints must not show a save cut off halfway.
    platform::FileHandle file = platform::OpenFinishingInterruptedSave(path);
    if (file == platform::InvalidFile)
        return ReadResult::NotOpened;
    ReadResult result = ReadCourseRecords(sink, file);
    platform::CloseFile(file);
    return result;
}
