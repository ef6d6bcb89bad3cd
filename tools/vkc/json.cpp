#include "tools/vkc/json.h"

#include <bit>
#include <cstdint>
#include <cstring>

#include "platform/system/utf.h"
#include "tools/vkc/utf8.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr uint64_t kLanes = 0x0001000100010001ull; // one in each 16-bit lane

// True for a 16-bit lane that is zero, for lanes below 0x8000.
constexpr uint64_t ZeroLanes(uint64_t w) {
    return (w - kLanes) & ~w & (kLanes * 0x8000);
}

// True when four code units, read as one word, all go out as themselves: printable ASCII
// other than the quote and the backslash. Lets the common text go four units at a time.
inline bool FourPlain(uint64_t w) {
    if ((w & (kLanes * 0xFF80)) != 0) {
        return false; // some unit is 0x80 or more
    }
    return (ZeroLanes(w >> 5 & (kLanes * 0x3)) | ZeroLanes(w ^ (kLanes * 0x7F)) |
            ZeroLanes(w ^ (kLanes * '"')) | ZeroLanes(w ^ (kLanes * '\\'))) == 0;
}

#if defined(__SSE2__)
// Copies the plain units at the start of the left units at units, up to eight, as bytes to
// out (which has room for eight), and returns how many there were: 0 when the first is not
// plain, or when fewer than eight are left and a block would reach into the next page.
// A unit of 0x8000 or more is negative as a signed lane and fails the lower bound.
inline size_t CopyPlain(const char16_t* units, size_t left, char* out) {
    if (left < 8) {
        return 0;
    }
    __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    __m128i inRange = _mm_and_si128(_mm_cmpgt_epi16(v, _mm_set1_epi16(0x1F)),
                                    _mm_cmplt_epi16(v, _mm_set1_epi16(0x7F)));
    __m128i special = _mm_or_si128(_mm_cmpeq_epi16(v, _mm_set1_epi16('"')),
                                   _mm_cmpeq_epi16(v, _mm_set1_epi16('\\')));
    unsigned plain = unsigned(_mm_movemask_epi8(_mm_andnot_si128(special, inRange)));
    _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
    if (plain == 0xFFFF) {
        return 8;
    }
    return size_t(std::countr_zero(~plain)) / 2;
}
#endif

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

} // namespace

void WriteJsonString(OutBuffer& out, const char16_t* text) {
#if defined(__SSE2__)
    size_t n = text != nullptr ? platform::UnitCount(text) : 0;
#else
    size_t n = 0;
    if (text != nullptr) {
        while (text[n] != 0) {
            ++n;
        }
    }
#endif
    // Six bytes per code unit is the most any unit takes (\uXXXX), plus the quotes and room
    // for the eight bytes that the block copy stores at once.
    char* o = out.Reserve(n * 6 + 2 + 8);
    *o++ = '"';
    const char16_t* p = text;
    const char16_t* end = text + n;
    while (p < end) {
#if defined(__SSE2__)
        size_t plain = CopyPlain(p, size_t(end - p), o);
        p += plain;
        o += plain;
        if (plain == 8) {
            continue;
        }
        if (p == end) {
            break;
        }
#else
        if (std::endian::native == std::endian::little && end - p >= 4) {
            uint64_t w;
            std::memcpy(&w, p, 8);
            if (FourPlain(w)) {
                // Little-endian lanes: the low byte of each unit, in order.
                uint32_t bytes = uint32_t((w & 0xFF) | (w >> 8 & 0xFF00) | (w >> 16 & 0xFF0000) |
                                          (w >> 24 & 0xFF000000));
                std::memcpy(o, &bytes, 4);
                o += 4;
                p += 4;
                continue;
            }
        }
#endif
        char16_t c = *p;
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            *o++ = char(c);
            ++p;
            continue;
        }
        if (c >= 0xA0 && c < 0x800) {
            // Two bytes: the letters of most alphabets beside the Latin one.
            *o++ = char(0xC0 | (c >> 6));
            *o++ = char(0x80 | (c & 0x3F));
            ++p;
            continue;
        }
        switch (c) {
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
    out.Commit(o);
}
