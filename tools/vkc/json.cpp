#include "tools/vkc/json.h"

#include <bit>
#include <cstdint>
#include <string>

#include "platform/system/utf.h"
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

#if defined(__SSE2__)
// Stores the low bytes of the eight units at units to out and returns how many of them, from
// the first on, go out as themselves: printable ASCII other than the quote and the backslash.
// A unit of 0x8000 or more is negative as a signed lane and fails the lower bound.
inline size_t CopyPlainBlock(const char16_t* units, char* out) {
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    __m128i inRange = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x1F)),
                                    _mm_cmplt_epi16(v, _mm_set1_epi16(0x7F)));
    __m128i special = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('"')),
                                   _mm_cmpeq_epi16(v, _mm_set1_epi16('\\')));
    unsigned plain = unsigned(_mm_movemask_epi8(_mm_andnot_si128(special, inRange)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
    return size_t(std::countr_zero(~plain | 0x10000u)) / 2;
}
#else
bool IsPlain(char16_t c) {
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

inline size_t CopyPlainBlock(const char16_t* units, char* out) {
    size_t n = 0;
    while (n < kJsonReadAhead && IsPlain(units[n])) {
        out[n] = char(units[n]);
        ++n;
    }
    return n;
}
#endif

} // namespace

char* PutJsonString(char* o, const char16_t* p, size_t length) {
    *o++ = '"';
    const char16_t* end = p + length;
    while (p < end) {
        // A block of eight at a time; the last one may look past the end, into the read-ahead.
        size_t plain = CopyPlainBlock(p, o);
        size_t left = size_t(end - p);
        if (plain >= left) {
            o += left;
            break;
        }
        p += plain;
        o += plain;
        if (plain == kJsonReadAhead) {
            continue;
        }
        char16_t c = *p;
        if (c >= 0xA0 && c < 0x800) {
            // Two bytes: the letters of most alphabets beside the Latin one.
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
            ++p;
            continue;
        }
        switch (c) {
        case 0:
            p = end; // the text ends at its first NUL
            continue;
        case '"':
            *o++ = '\\', *o++ = '"';
            ++p;
            continue;
        case '\\':
            *o++ = '\\', *o++ = '\\';
            ++p;
            continue;
        case '\n':
            *o++ = '\\', *o++ = 'n';
            ++p;
            continue;
        case '\r':
            *o++ = '\\', *o++ = 'r';
            ++p;
            continue;
        case '\t':
            *o++ = '\\', *o++ = 't';
            ++p;
            continue;
        default:
            break;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            // Control characters, C1 and DEL included, never reach a terminal raw.
            o = PutEscape(o, c);
            ++p;
        } else if (IsHighSurrogate(c) && p + 1 < end && IsLowSurrogate(p[1])) {
            o = EncodeUtf8(p, 2, o);
            p += 2;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            o = PutEscape(o, c);
            ++p;
        } else {
            o = EncodeUtf8(p, 1, o);
            ++p;
        }
    }
    *o++ = '"';
    return o;
}

void WriteJsonString(OutBuffer& out, const char16_t* text) {
    // The text with room behind it for the encoder's read-ahead.
    std::u16string padded(text != nullptr ? text : u"");
    size_t length = padded.size();
    padded.resize(length + kJsonReadAhead);
    out.Commit(PutJsonString(out.Reserve(JsonRoom(length)), padded.data(), length));
}
