#include "editing/next_token.h"

namespace {

// Copies the token at cursor into out, keeping at most limit characters, and moves the cursor
// past the token and its delimiter. The text's NUL is never taken for a delimiter, so the
// cursor never leaves the text.
bool Take(char16_t* out, size_t limit, const char16_t*& cursor, char16_t delimiter) {
    if (*cursor == 0)
        return false;
    const char16_t* scan = cursor;
    size_t copied = 0;
    while (*scan != 0 && *scan != delimiter) {
        if (copied < limit)
            out[copied++] = *scan;
        ++scan;
    }
    out[copied] = 0;
    cursor = *scan != 0 ? scan + 1 : scan;
    return true;
}

} // namespace

bool NextToken(char16_t* out, const char16_t*& cursor, char16_t delimiter) {
    return Take(out, static_cast<size_t>(-1), cursor, delimiter);
}

bool NextToken(char16_t* out, size_t capacity, const char16_t*& cursor, char16_t delimiter) {
    return Take(out, capacity > 0 ? capacity - 1 : 0, cursor, delimiter);
}
