#pragma once
// Characters that never reach a terminal as they are, because they would act instead of being
// shown: C0 controls, DEL and C1 controls; the bidirectional controls and the other invisible
// format characters that reorder or break a row (embeddings and overrides U+202A..U+202E,
// isolates U+2066..U+2069, the marks U+200E, U+200F and U+061C, the line and paragraph
// separators U+2028 and U+2029, the deprecated format characters U+206A..U+206F, and U+FEFF);
// the invisible characters (U+00AD, U+200B, U+2060..U+2064, U+FFF9..U+FFFB and the tag
// characters U+E0000..U+E007F); and values that are no Unicode scalar value.

namespace platform {

bool IsControlOrInvalid(char32_t ch);

// A visible stand-in for such a character: the control picture for C0 and DEL, the
// replacement character for the rest. Other characters come back as they are.
char32_t VisibleChar(char32_t ch);

} // namespace platform
