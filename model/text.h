#pragma once
// Small helpers for the model's texts: NUL-terminated UTF-16, where none (null) is empty.

#include <cstddef>

// Characters before the terminating NUL; none counts as 0.
size_t TextLength(const char16_t* text);

// Equal as texts, none equal to empty.
bool TextEqual(const char16_t* left, const char16_t* right);

// Equal without regard to the letter case of A to Z; none equal to empty.
bool TextEqualNoCase(const char16_t* left, const char16_t* right);

// Copies source (none = empty) into buffer, cut to capacity - 1 characters, always terminated.
// Returns the number of characters copied.
size_t CopyText(char16_t* buffer, size_t capacity, const char16_t* source);
