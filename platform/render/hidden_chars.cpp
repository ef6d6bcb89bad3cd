#include "platform/render/hidden_chars.h"

namespace platform {

namespace {

bool IsFormatControl(char32_t ch) {
    return (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x206F) || ch == 0x200E ||
           ch == 0x200F || ch == 0x061C || ch == 0x2028 || ch == 0x2029 || ch == 0xFEFF;
}

// Characters that show nothing and would hide or change what the row holds: the soft hyphen,
// the zero-width space, the word joiner and invisible operators, the interlinear annotation
// controls and the tag characters. The joiners (U+200C, U+200D) stay: emoji and scripts need
// them.
bool IsInvisible(char32_t ch) {
    return ch == 0x00AD || ch == 0x200B || (ch >= 0x2060 && ch <= 0x2064) ||
           (ch >= 0xFFF9 && ch <= 0xFFFB) || (ch >= 0xE0000 && ch <= 0xE007F);
}

} // namespace

bool IsControlOrInvalid(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || (ch >= 0xD800 && ch <= 0xDFFF) ||
           ch > 0x10FFFF || IsFormatControl(ch) || IsInvisible(ch);
}

char32_t VisibleChar(char32_t ch) {
    if (ch < 0x20)
        return 0x2400 + ch;
    // 0x7F also passes the general test below, which would turn it into 0xFFFD.
    if (ch == 0x7F)
        return 0x2421;
    if (IsControlOrInvalid(ch))
        return 0xFFFD;
    return ch;
}

} // namespace platform
