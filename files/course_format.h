#pragma once
// The course file: tagged little-endian records of 16-bit characters. A record is a 16-bit
// tag, a 16-bit payload size and the payload; a string is a 16-bit length n, n characters and
// a NUL. Both size and length are 16 bits wide, which limits the texts a file can hold.

#include <cstddef>
#include <cstdint>

constexpr uint16_t TagHeader = 1;
constexpr uint16_t TagEnd = 2;
constexpr uint16_t TagLesson = 3;
constexpr uint16_t TagEntry = 4;
constexpr uint16_t TagCurrentLesson = 5;
constexpr uint16_t TagDirection = 6;

constexpr uint16_t HeaderValue = 1;

// A lesson record holds 2n + 4 bytes, an entry record 2na + 2nb + 12 bytes.
constexpr size_t MaxRecordSize = 65535;
constexpr size_t MaxLessonNameLength = (MaxRecordSize - 4) / 2;  // 32765
constexpr size_t MaxEntryTextsLength = (MaxRecordSize - 12) / 2; // 32761, A and B together

constexpr bool LessonNameFits(size_t length) {
    return length <= MaxLessonNameLength;
}
constexpr bool EntryTextsFit(size_t lengthA, size_t lengthB) {
    return lengthA <= MaxEntryTextsLength && lengthB <= MaxEntryTextsLength - lengthA;
}
