/*
 * Classifies characters by numeric range and swaps the unprintable ones for visible symbols,
 * testing the most specific ranges first.
 */
#include "platform/render/hidden_chars.h"

namespace platform {

namespace {

bool IsFormatControl(char32_t ch) {
    return (ch >= 0x202A && ch <= 0x202E) || (ch >= 0x2066 && ch <= 0x2069) || ch == 0x200E ||
           ch == 0x200F || ch == 0x061C || ch == 0x2028 || ch == 0x2029 || ch == 0xFEFF;
}

} // namespace

bool IsControlOrInvalid(char32_t ch) {
    return ch < 0x20 || (ch >= 0x7F && ch <= 0x9F) || (ch >= 0xD800 && ch <= 0xDFFF) ||
           ch > 0x10FFFF || IsFormatControl(ch);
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
