#pragma once
// Boundaries between user-perceived characters in UTF-16 text: a letter with its combining
// marks, an emoji sequence joined by zero-width joiners or with a skin tone or variation
// selector, a flag of two regional indicators, a Hangul syllable of jamo, CR LF. The caret
// and deletion step by these. Lone surrogates stand alone, so damaged text still walks.

#include <cstddef>
#include <string_view>

namespace platform {

// Whether a user-perceived character starts at index (0 and the end always do).
bool IsGraphemeBoundary(std::u16string_view text, size_t index);

// The end of the character that starts at index, which must be a boundary; text.size() at
// the end.
size_t NextGraphemeBoundary(std::u16string_view text, size_t index);

// The start of the character that ends at index; 0 at the start.
size_t PreviousGraphemeBoundary(std::u16string_view text, size_t index);

} // namespace platform
