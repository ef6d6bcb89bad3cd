#include "tools/vkc/json.h"

#include <bit>

#include "tools/vkc/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

char* PutEscape(char* out, char16_t c) {
    static const char hex[] = "0123456789ABCDEF";
    *out++ = '\\';
    *out++ = 'u';
    *out++ = hex[(c >> 12) & 0xF];
    *out++ = hex[(c >> 8) & 0xF];
    *out++ = hex[(c >> 4) & 0xF];
    *out++ = hex[c & 0xF];
    return out;
}

char16_t UnitAt(const uint8_t* units, size_t index) {
    return static_cast<char16_t>(units[2 * index] | (units[2 * index + 1] << 8));
}

#if defined(__SSE2__)
// Two bits for each of the eight units in v that go out as themselves: printable ASCII other
// than the quote and the backslash. A unit of 0x8000 or more is negative as a signed lane and
// fails the lower bound.
inline unsigned PlainMask(__m128i v) {
    __m128i inRange = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x1F)),
                                    _mm_cmplt_epi16(v, _mm_set1_epi16(0x7F)));
    __m128i special = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('"')),
                                   _mm_cmpeq_epi16(v, _mm_set1_epi16('\\')));
    return unsigned(_mm_movemask_epi8(_mm_andnot_si128(special, inRange)));
}

// Stores the low bytes of the 32 units at units to out and returns how many of them, from the
// first on, go out as themselves. One block holds nearly every text whole.
inline size_t CopyPlainBlock(const uint8_t* units, char* out) {
    uint64_t plain = 0;
    for (int part = 0; part < 2; ++part) {
        __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 32 * part));
        __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 32 * part + 16));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 16 * part), _mm_packus_epi16(low, high));
        plain |= uint64_t(PlainMask(low) | (PlainMask(high) << 16)) << (32 * part);
    }
    return size_t(std::countr_zero(~plain)) / 2; // 32 when all are plain
}
#else
inline size_t CopyPlainBlock(const uint8_t* units, char* out) {
    size_t n = 0;
    for (; n < 32; ++n) {
        char16_t c = UnitAt(units, n);
        if (c < 0x20 || c >= 0x7F || c == '"' || c == '\\') {
            break;
        }
        out[n] = char(c);
    }
    return n;
}
#endif

constexpr size_t kBlockUnits = 32;
static_assert(kBlockUnits * 2 <= kJsonReadAhead + 2, "a block starts before the last unit");

// Units that need more than the plain copy or the two-byte form: controls, the quote, the
// backslash, DEL and C1, and everything from U+0800 on (three bytes, pairs, lone surrogates).
inline bool NeedsCare(char16_t c) {
    return c >= 0x800 || c < 0x20 || c == '"' || c == '\\' || (c >= 0x7F && c < 0xA0);
}

// Writes the unit at units[i] that NeedsCare and returns how many units it took (1, or 2 for a
// surrogate pair); 0 for a NUL, which ends the text.
size_t PutCaredFor(char*& o, const uint8_t* units, size_t i, size_t length) {
    char16_t c = UnitAt(units, i);
    switch (c) {
    case 0:
        return 0;
    case '"':
        *o++ = '\\', *o++ = '"';
        return 1;
    case '\\':
        *o++ = '\\', *o++ = '\\';
        return 1;
    case '\n':
        *o++ = '\\', *o++ = 'n';
        return 1;
    case '\r':
        *o++ = '\\', *o++ = 'r';
        return 1;
    case '\t':
        *o++ = '\\', *o++ = 't';
        return 1;
    default:
        break;
    }
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
        // Control characters, C1 and DEL included, never reach a terminal raw.
        o = PutEscape(o, c);
        return 1;
    }
    if (IsHighSurrogate(c) && i + 1 < length && IsLowSurrogate(UnitAt(units, i + 1))) {
        const char16_t pair[2] = {c, UnitAt(units, i + 1)};
        o = EncodeUtf8(pair, 2, o);
        return 2;
    }
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
        o = PutEscape(o, c);
        return 1;
    }
    o = EncodeUtf8(&c, 1, o);
    return 1;
}

} // namespace

char* PutJsonString(char* o, const uint8_t* units, size_t length) {
    *o++ = '"';
    size_t i = 0;
    while (i < length) {
        // A block of 32 at a time; the last one may look past the end, into the
        // read-ahead, and store bytes past what counts, into the room.
        size_t plain = CopyPlainBlock(units + 2 * i, o);
        size_t left = length - i;
        if (plain >= left) {
            o += left;
            break;
        }
        i += plain;
        o += plain;
        if (plain == kBlockUnits) {
            continue;
        }
        // Text with letters beyond ASCII: a stretch unit by unit, where ASCII and the two-byte
        // letters go without a branch that depends on which of them comes.
        size_t stop = i + kBlockUnits < length ? i + kBlockUnits : length;
        for (; i < stop; ++i) {
            char16_t c = UnitAt(units, i);
            if (NeedsCare(c)) {
                break;
            }
            bool two = c >= 0x80;
            o[0] = char(two ? 0xC0 | (c >> 6) : c);
            o[1] = char(0x80 | (c & 0x3F));
            o += 1 + two;
        }
        if (i < stop) {
            size_t took = PutCaredFor(o, units, i, length);
            i = took == 0 ? length : i + took;
        }
    }
    *o++ = '"';
    return o;
}

void JsonUnits::Fill(const char16_t* text) {
    bytes_.clear();
    length_ = 0;
    for (; text != nullptr && text[length_] != 0; ++length_) {
        bytes_.push_back(uint8_t(text[length_]));
        bytes_.push_back(uint8_t(text[length_] >> 8));
    }
    bytes_.resize(bytes_.size() + kJsonReadAhead);
}
