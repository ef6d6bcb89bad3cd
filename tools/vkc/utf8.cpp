#include "tools/vkc/utf8.h"

#include <bit>

#include "tools/vkc/utf8_lanes.h"
#include "tools/vkc/utf8_wide_lanes.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

// Writes one code point of at most U+FFFF.
char* PutBmp(char* out, char32_t c) {
    if (c < 0x80) {
        *out++ = char(c);
    } else if (c < 0x800) {
        *out++ = char(0xC0 | (c >> 6));
        *out++ = char(0x80 | (c & 0x3F));
    } else {
        *out++ = char(0xE0 | (c >> 12));
        *out++ = char(0x80 | ((c >> 6) & 0x3F));
        *out++ = char(0x80 | (c & 0x3F));
    }
    return out;
}

char16_t UnitAt(const uint8_t* units, size_t i) {
    return static_cast<char16_t>(units[2 * i] | (units[2 * i + 1] << 8));
}

// Writes the letter at units[i], not ASCII, and returns how many units it took: a surrogate
// pair is one letter of four bytes, a lone surrogate U+FFFD.
size_t PutOther(char*& out, const uint8_t* units, size_t i, size_t n) {
    const char16_t c = UnitAt(units, i);
    if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(UnitAt(units, i + 1))) {
        const char16_t pair[2] = {c, UnitAt(units, i + 1)};
        out = EncodeUtf8(pair, 2, out);
        return 2;
    }
    if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
        out = PutBmp(out, 0xFFFD);
        return 1;
    }
    // Three byte stores and no branch on the width: bytes past the letter's own are
    // overwritten by what follows or lie in the room.
    const bool wider = c >= 0x800;
    out[0] = char(!wider ? 0xC0 | (c >> 6) : 0xE0 | (c >> 12));
    out[1] = char(0x80 | ((wider ? c >> 6 : c) & 0x3F));
    out[2] = char(0x80 | (c & 0x3F));
    out += 2 + wider;
    return 1;
}

// Writes the letters of the group of eight units from i on (fewer at the end), one by one;
// returns the index after the last (one more when a pair crosses the group's end).
size_t PutGroup(char*& out, const uint8_t* units, size_t i, size_t n) {
    for (const size_t stop = i + 8 < n ? i + 8 : n; i < stop;) {
        const char16_t c = UnitAt(units, i);
        if (c < 0x80) {
            *out++ = char(c);
            ++i;
        } else {
            i += PutOther(out, units, i, n);
        }
    }
    return i;
}

char* EncodePlain(const uint8_t* units, size_t n, char* out) {
    size_t i = 0;
    while (i < n) {
        const char16_t c = UnitAt(units, i);
        if (c < 0x80) {
            *out++ = char(c);
            ++i;
        } else {
            i += PutOther(out, units, i, n);
        }
    }
    return out;
}

#if defined(__SSE2__)
char* EncodeSse2(const uint8_t* units, size_t n, char* out) {
    size_t i = 0;
    while (i < n) {
        // Eight units (the last perhaps past the end): their low bytes are stored whole and
        // count as far as the ASCII reaches.
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 2 * i));
        const __m128i above = _mm_subs_epu16(v, _mm_set1_epi16(0x7F));
        const unsigned wide =
            unsigned(_mm_movemask_epi8(_mm_packs_epi16(_mm_cmpeq_epi16(above, _mm_setzero_si128()),
                                                       _mm_setzero_si128()))) ^
            0xFFu;
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
        const size_t ascii = size_t(std::countr_zero(wide | 0x100u));
        if (ascii >= n - i)
            return out + (n - i);
        out += ascii;
        i += ascii;
        if (ascii == 8)
            continue;
        i = PutGroup(out, units, i, n);
    }
    return out;
}
#endif

#if defined(__x86_64__)
// Eight units a step, each letter's bytes made in a lane and gathered by shuffles; a group with
// a surrogate goes letter by letter.
[[gnu::target("ssse3")]] char* EncodeShuffled(const uint8_t* units, size_t n, char* out) {
    using namespace utf8_lanes;
    size_t i = 0;
    while (i < n) {
        const __m128i v = Load(units + 2 * i);
        const size_t count = n - i < 8 ? n - i : 8;
        const unsigned counted = (1u << count) - 1;
        if ((LaneBits(InRange(v, 0xD800, 0xDFFF)) & counted) != 0) {
            i = PutGroup(out, units, i, n);
            continue;
        }
        const unsigned wide = ~LaneBits(AtMost(v, 0x7F)) & counted;
        if (wide == 0) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(v, v));
            out += count;
        } else if (const unsigned wider = ~LaneBits(AtMost(v, 0x7FF)) & counted; wider == 0) {
            PutPairs(out, v, wide);
            out += count + BitCounts[wide];
        } else {
            PutTriples(out, v, wide, wider, count);
            out += count + BitCounts[wide] + BitCounts[wider];
        }
        i += count;
    }
    return out;
}

// Sixteen units a step, every step made the same way (utf8_wide::PutStep); a surrogate stops the
// step and goes on its own.
VARNOK_WIDE_LANES char* EncodeWide(const uint8_t* units, size_t n, char* out) {
    using namespace utf8_wide;
    size_t i = 0;
    while (i < n) {
        const __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 2 * i));
        const size_t count = n - i < 16 ? n - i : 16;
        const __m256i surrogates = InRange<0xD800, 0xDFFF>(v);
        const unsigned surrogate = UnitBits(surrogates, surrogates).first & ((1u << count) - 1);
        const size_t take = surrogate != 0 ? size_t(__builtin_ctz(surrogate)) : count;
        out = PutStep(out, v, take);
        i += take;
        if (take < count)
            i += PutOther(out, units, i, n);
    }
    return out;
}
#endif

} // namespace

bool Utf8WayAvailable(Utf8Way way) {
    switch (way) {
    case Utf8Way::Plain:
        return true;
    case Utf8Way::Sse2:
#if defined(__SSE2__)
        return true;
#else
        return false;
#endif
    case Utf8Way::Shuffled:
#if defined(__x86_64__)
        static const bool shuffles = __builtin_cpu_supports("ssse3");
        return shuffles;
#else
        return false;
#endif
    case Utf8Way::Wide:
#if defined(__x86_64__)
        static const bool wide = __builtin_cpu_supports("avx2") &&
                                 __builtin_cpu_supports("popcnt") && __builtin_cpu_supports("bmi");
        return wide;
#else
        return false;
#endif
    }
    return false;
}

char* EncodeStoredUtf8On(Utf8Way way, const uint8_t* units, size_t n, char* out) {
#if defined(__x86_64__)
    if (way == Utf8Way::Wide)
        return EncodeWide(units, n, out);
    if (way == Utf8Way::Shuffled)
        return EncodeShuffled(units, n, out);
#endif
#if defined(__SSE2__)
    if (way == Utf8Way::Sse2)
        return EncodeSse2(units, n, out);
#endif
    (void)way;
    return EncodePlain(units, n, out);
}

namespace {

using Encoder = char* (*)(const uint8_t* units, size_t n, char* out);

Encoder BestEncoder() {
#if defined(__x86_64__)
    __builtin_cpu_init(); // this runs before main, perhaps before the library has looked
    if (Utf8WayAvailable(Utf8Way::Wide))
        return EncodeWide;
    if (Utf8WayAvailable(Utf8Way::Shuffled))
        return EncodeShuffled;
#endif
#if defined(__SSE2__)
    return EncodeSse2;
#else
    return EncodePlain;
#endif
}

// Chosen once at start: a field costs a call through it and no check.
const Encoder bestEncoder = BestEncoder();

} // namespace

char* EncodeStoredUtf8(const uint8_t* units, size_t n, char* out) {
    return bestEncoder(units, n, out);
}

char* EncodeUtf8(const char16_t* text, size_t n, char* out) {
    const char16_t* end = text + n;
    while (text < end) {
        char16_t c = *text++;
        if (c < 0x80) {
            *out++ = char(c);
        } else if (IsHighSurrogate(c) && text < end && IsLowSurrogate(*text)) {
            // D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as F0 9F 98 80.
            char32_t cp = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (*text++ - 0xDC00);
            *out++ = char(0xF0 | (cp >> 18));
            *out++ = char(0x80 | ((cp >> 12) & 0x3F));
            *out++ = char(0x80 | ((cp >> 6) & 0x3F));
            *out++ = char(0x80 | (cp & 0x3F));
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            // A pair split between two calls ends here twice, once for each half, so callers must
            // keep pairs together.
            out = PutBmp(out, 0xFFFD);
        } else {
            out = PutBmp(out, c);
        }
    }
    return out;
}
