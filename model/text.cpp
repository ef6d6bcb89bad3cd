/*
 * Length, comparison and copying of UTF-16 texts, where a null pointer is read as an empty text
 * before any loop starts, so the loops need no null test of their own.
 */
#include "model/text.h"

#include "platform/system/utf.h"

size_t TextLength(const char16_t* text) {
    return text != nullptr ? platform::UnitCount(text) : 0;
}

namespace {

const char16_t* OrEmpty(const char16_t* text) {
    return text != nullptr ? text : u"";
}

char16_t FoldAscii(char16_t c) {
    return c >= u'A' && c <= u'Z' ? char16_t(c - u'A' + u'a') : c;
}

} // namespace

bool TextEqual(const char16_t* left, const char16_t* right) {
    left = OrEmpty(left);
    right = OrEmpty(right);
    // Testing left alone for the end is enough: if right ends first, the units differ and the loop
    // stops.
    while (*left != 0 && *left == *right) {
        ++left;
        ++right;
    }
    return *left == *right;
}

bool TextEqualNoCase(const char16_t* left, const char16_t* right) {
    left = OrEmpty(left);
    right = OrEmpty(right);
    while (*left != 0 && FoldAscii(*left) == FoldAscii(*right)) {
        ++left;
        ++right;
    }
    return FoldAscii(*left) == FoldAscii(*right);
}

size_t CopyText(char16_t* buffer, size_t capacity, const char16_t* source) {
    if (capacity == 0)
        return 0;
    source = OrEmpty(source);
    size_t count = 0;
    // One unit is kept for the NUL: with capacity 4, "abcde" is stored as "abc" and 3 is returned.
    while (count + 1 < capacity && source[count] != 0) {
        buffer[count] = source[count];
        ++count;
    }
    buffer[count] = 0;
    return count;
}
