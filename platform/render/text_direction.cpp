#include "platform/render/text_direction.h"

#include <iterator>

namespace platform {

namespace {

enum class Strength { Neutral, LeftToRight, RightToLeft };

struct Range {
    char32_t first;
    char32_t last;
};

constexpr Range RightToLeftRanges[] = {
    {0x0590, 0x08FF},   // Hebrew, Arabic, Syriac, Thaana, N'Ko, Samaritan, Mandaic
    {0xFB1D, 0xFDFF},   // Hebrew and Arabic presentation forms
    {0xFE70, 0xFEFF},   // Arabic presentation forms B
    {0x10800, 0x10FFF}, // the historic right-to-left scripts
    {0x1E800, 0x1EFFF}, // Adlam, Arabic mathematical letters
};

// Characters that take the direction of what is around them.
constexpr Range NeutralRanges[] = {
    {0x0000, 0x0040}, {0x005B, 0x0060}, {0x007B, 0x00BF},   {0x00D7, 0x00D7},   {0x00F7, 0x00F7},
    {0x02B9, 0x036F}, {0x2000, 0x2BFF}, {0x3000, 0x303F},   {0xFE00, 0xFE0F},   {0xFE10, 0xFE6F},
    {0xFF00, 0xFF20}, {0xFFF0, 0xFFFF}, {0x1F000, 0x1FAFF}, {0xE0000, 0xE01EF},
};

bool In(const Range* begin, const Range* end, char32_t ch) {
    for (const Range* r = begin; r != end; ++r)
        if (ch >= r->first && ch <= r->last)
            return true;
    return false;
}

Strength StrengthOf(char32_t ch) {
    if (In(std::begin(RightToLeftRanges), std::end(RightToLeftRanges), ch)) {
        // The Arabic digits and separators inside the block decide nothing either.
        if ((ch >= 0x0660 && ch <= 0x066C) || (ch >= 0x06F0 && ch <= 0x06F9) || ch == 0x060C)
            return Strength::Neutral;
        return Strength::RightToLeft;
    }
    if (In(std::begin(NeutralRanges), std::end(NeutralRanges), ch))
        return Strength::Neutral;
    return Strength::LeftToRight;
}

} // namespace

bool ReadsRightToLeft(std::u16string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t ch = text[i];
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
            text[i + 1] <= 0xDFFF) {
            ch = 0x10000 + ((ch - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            ++i;
        }
        const Strength strength = StrengthOf(ch);
        if (strength != Strength::Neutral)
            return strength == Strength::RightToLeft;
    }
    return false;
}

bool ReadsRightToLeft(std::u32string_view text) {
    for (const char32_t ch : text) {
        const Strength strength = StrengthOf(ch);
        if (strength != Strength::Neutral)
            return strength == Strength::RightToLeft;
    }
    return false;
}

} // namespace platform
