#include "tools/vkc/json.h"

#include <array>
#include <bit>

#include "tools/vkc/utf8.h"
#include "tools/vkc/utf8_lanes.h"
#include "tools/vkc/utf8_wide_lanes.h"

#if defined(__x86_64__)
#include <immintrin.h>
#define VARNOK_JSON_VECTOR 1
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

// Characters that reorder, break or hide the text around them on a terminal: the soft hyphen,
// the Arabic letter mark, the zero-width space, the left-to-right and right-to-left marks, the
// line and paragraph separators, the embeddings and overrides, the word joiner and invisible
// operators, the isolates and the deprecated shaping controls, the byte order mark (a
// zero-width no-break space) and the interlinear annotation controls. (The joiners stay: emoji
// sequences and scripts need them.)
constexpr bool IsFormatControl(char16_t c) {
    return c == 0x00AD || c == 0x061C || c == 0x200B || c == 0x200E || c == 0x200F ||
           (c >= 0x2028 && c <= 0x202E) || (c >= 0x2060 && c <= 0x2064) ||
           (c >= 0x2066 && c <= 0x206F) || c == 0xFEFF || (c >= 0xFFF9 && c <= 0xFFFB);
}

// The high half of the tag characters U+E0000..U+E007F, and whether low completes one.
constexpr char16_t TagHigh = 0xDB40;
constexpr bool IsTagLow(char16_t low) {
    return low >= 0xDC00 && low <= 0xDC7F;
}

// Units that do not go out as their plain UTF-8 form: controls (DEL and C1 too), the quote,
// the backslash, surrogates (a pair is one letter, a lone one is escaped) and format controls.
inline bool NeedsCare(char16_t c) {
    return c < 0x20 || c == '"' || c == '\\' || (c >= 0x7F && c <= 0x9F) ||
           (c >= 0xD800 && c <= 0xDFFF) || (c >= 0x00AD && IsFormatControl(c));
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
    if (c < 0x20 || (c >= 0x7F && c <= 0x9F) || IsFormatControl(c)) {
        // Control and format characters never reach a terminal raw.
        o = PutEscape(o, c);
        return 1;
    }
    if (c == TagHigh && i + 1 < length && IsTagLow(UnitAt(units, i + 1))) {
        // Tag characters are invisible: both halves as escapes.
        o = PutEscape(o, c);
        o = PutEscape(o, UnitAt(units, i + 1));
        return 2;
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

// ---- The plain path: portable code, one unit at a time.

// Writes units from i on that need no care, stopping before the first that does or at length;
// returns where it stopped. Each letter takes three byte stores and no branch on its width; the
// bytes past its own are overwritten by what follows or lie in the room.
size_t PutLetters(char*& out, const uint8_t* units, size_t i, size_t length) {
    char* o = out;
    for (; i < length; ++i) {
        char16_t c = UnitAt(units, i);
        if (NeedsCare(c))
            break;
        bool wide = c >= 0x80;
        bool wider = c >= 0x800;
        o[0] = char(!wide ? c : (!wider ? 0xC0 | (c >> 6) : 0xE0 | (c >> 12)));
        o[1] = char(0x80 | ((wider ? c >> 6 : c) & 0x3F));
        o[2] = char(0x80 | (c & 0x3F));
        o += 1 + wide + wider;
    }
    out = o;
    return i;
}

char* PutJsonPlain(char* o, const uint8_t* units, size_t length) {
    *o++ = '"';
    size_t i = 0;
    while (i < length) {
        i = PutLetters(o, units, i, length);
        if (i < length) {
            size_t took = PutCaredFor(o, units, i, length);
            i = took == 0 ? length : i + took;
        }
    }
    *o++ = '"';
    return o;
}

// ---- The vector path: byte shuffles (SSSE3).

#if defined(VARNOK_JSON_VECTOR)

using namespace utf8_lanes;

// The lanes that NeedsCare. The rarer kinds are looked for only when a unit is high enough to
// be one of them.
inline __m128i CareLanes(__m128i v) {
    __m128i care = _mm_or_si128(_mm_or_si128(AtMost(v, 0x1F), InRange(v, 0x7F, 0x9F)),
                                _mm_or_si128(Is(v, '"'), Is(v, '\\')));
    // Format controls and hidden characters lie at U+00AD, in U+061C..U+206F and from U+D800
    // on: most scripts' letters (Cyrillic and CJK among them) are looked at no further.
    if (_mm_movemask_epi8(_mm_or_si128(
            Is(v, 0x00AD), _mm_or_si128(InRange(v, 0x061C, 0x206F), InRange(v, 0xD800, 0xFFFF)))) !=
        0) {
        __m128i format =
            _mm_or_si128(_mm_or_si128(Is(v, 0x061C), InRange(v, 0x200E, 0x200F)),
                         _mm_or_si128(InRange(v, 0x2028, 0x202E), InRange(v, 0x2066, 0x206F)));
        __m128i hidden =
            _mm_or_si128(_mm_or_si128(Is(v, 0x00AD), Is(v, 0x200B)),
                         _mm_or_si128(InRange(v, 0x2060, 0x2064), InRange(v, 0xFFF9, 0xFFFB)));
        care = _mm_or_si128(care,
                            _mm_or_si128(_mm_or_si128(format, hidden),
                                         _mm_or_si128(InRange(v, 0xD800, 0xDFFF), Is(v, 0xFEFF))));
    }
    return care;
}

// The literal on the vector path: sixteen units a step while they are ASCII, else eight, each
// unit's UTF-8 form made in its own lane and gathered by a shuffle. A step writes all of its
// lanes and counts the bytes of those before the first unit that needs care or the end of the
// text; such a unit goes on its own.
static_assert(32 <= JsonReadAhead + 2, "a step's two loads start before the last unit");

[[gnu::target("ssse3")]] char* PutJsonVector(char* o, const uint8_t* units, size_t length) {
    *o++ = '"';
    size_t i = 0;
    while (i < length) {
        __m128i low = Load(units + 2 * i);
        __m128i high = Load(units + 2 * i + 16);
        unsigned care = LaneBits(CareLanes(low), CareLanes(high));
        size_t take = care != 0 ? size_t(std::countr_zero(care)) : 16;
        if (take > length - i)
            take = length - i;
        unsigned counted = (1u << take) - 1;
        unsigned wide = ~LaneBits(AtMost(low, 0x7F), AtMost(high, 0x7F)) & counted;
        if (wide == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_packus_epi16(low, high));
            o += take;
            i += take;
            if (take == 16)
                continue;
        } else if (unsigned wider = ~LaneBits(AtMost(low, 0x7FF), AtMost(high, 0x7FF)) & counted;
                   wider == 0) {
            // Letters of one or two bytes: the second half goes right after the first.
            unsigned lowWide = wide & 0xFF;
            PutPairs(o, low, lowWide);
            if (take > 8)
                PutPairs(o + 8 + BitCounts[lowWide], high, wide >> 8);
            o += take + BitCounts[lowWide] + BitCounts[wide >> 8];
            i += take;
            if (take == 16)
                continue;
        } else {
            // Three-byte letters: each half of the step by its own shuffles.
            const size_t first = take < 8 ? take : 8;
            PutTriples(o, low, wide & 0xFF, wider & 0xFF, first);
            o += first + BitCounts[wide & 0xFF] + BitCounts[wider & 0xFF];
            if (take > 8) {
                PutTriples(o, high, wide >> 8, wider >> 8, take - 8);
                o += take - 8 + BitCounts[wide >> 8] + BitCounts[wider >> 8];
            }
            i += take;
            if (take == 16)
                continue;
        }
        if (i < length) {
            size_t took = PutCaredFor(o, units, i, length);
            i = took == 0 ? length : i + took;
        }
    }
    *o++ = '"';
    return o;
}

// ---- The wide vector path: sixteen units in one 256-bit register (AVX2).

namespace wide {

using namespace utf8_wide;

VARNOK_WIDE_LANES inline __m256i CareLanes(__m256i v) {
    __m256i care = _mm256_or_si256(_mm256_or_si256(AtMost<0x1F>(v), InRange<0x7F, 0x9F>(v)),
                                   _mm256_or_si256(Is<'"'>(v), Is<'\\'>(v)));
    // As on the narrower path: the rarer kinds only when a unit is high enough to be one.
    __m256i rare = _mm256_or_si256(
        Is<0x00AD>(v), _mm256_or_si256(InRange<0x061C, 0x206F>(v), InRange<0xD800, 0xFFFF>(v)));
    if (!_mm256_testz_si256(rare, rare)) {
        __m256i format = _mm256_or_si256(
            _mm256_or_si256(Is<0x061C>(v), InRange<0x200E, 0x200F>(v)),
            _mm256_or_si256(InRange<0x2028, 0x202E>(v), InRange<0x2066, 0x206F>(v)));
        __m256i hidden = _mm256_or_si256(
            _mm256_or_si256(Is<0x00AD>(v), Is<0x200B>(v)),
            _mm256_or_si256(InRange<0x2060, 0x2064>(v), InRange<0xFFF9, 0xFFFB>(v)));
        care = _mm256_or_si256(
            care, _mm256_or_si256(_mm256_or_si256(format, hidden),
                                  _mm256_or_si256(InRange<0xD800, 0xDFFF>(v), Is<0xFEFF>(v))));
    }
    return care;
}

// Sixteen units a step (utf8_wide::PutStep), each stopping before the first unit that needs
// care or at the end of the text; such a unit goes on its own.
[[gnu::always_inline]] VARNOK_WIDE_LANES inline char* PutJson(char* o, const uint8_t* units,
                                                              size_t length) {
    *o++ = '"';
    size_t i = 0;
    while (i < length) {
        __m256i v = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 2 * i));
        const __m256i careLanes = CareLanes(v);
        unsigned care = UnitBits(careLanes, careLanes).first;
        size_t take = care != 0 ? size_t(__builtin_ctz(care)) : 16;
        if (take > length - i)
            take = length - i;
        o = PutStep(o, v, take);
        i += take;
        if (take == 16)
            continue;
        if (i < length) {
            size_t took = PutCaredFor(o, units, i, length);
            i = took == 0 ? length : i + took;
        }
    }
    *o++ = '"';
    return o;
}

VARNOK_WIDE_LANES char* PutJsonOne(char* o, const uint8_t* units, size_t length) {
    return PutJson(o, units, length);
}

VARNOK_WIDE_LANES char* PutJsonPair(char* o, const uint8_t* a, size_t aLength, const uint8_t* b,
                                    size_t bLength) {
    o = PutJson(o, a, aLength);
    *o++ = ' ';
    return PutJson(o, b, bLength);
}

} // namespace wide

#endif

JsonPath BestPath() {
    if (JsonPathAvailable(JsonPath::Wide))
        return JsonPath::Wide;
    return JsonPathAvailable(JsonPath::Vector) ? JsonPath::Vector : JsonPath::Plain;
}

} // namespace

bool JsonPathAvailable(JsonPath path) {
    if (path == JsonPath::Plain)
        return true;
#if defined(VARNOK_JSON_VECTOR)
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt") &&
                             __builtin_cpu_supports("bmi");
    return path == JsonPath::Wide ? wide : shuffles;
#else
    return false;
#endif
}

char* PutJsonStringOn(JsonPath path, char* out, const uint8_t* units, size_t length) {
#if defined(VARNOK_JSON_VECTOR)
    if (path == JsonPath::Wide)
        return wide::PutJsonOne(out, units, length);
    if (path == JsonPath::Vector)
        return PutJsonVector(out, units, length);
#endif
    (void)path;
    return PutJsonPlain(out, units, length);
}

char* PutJsonString(char* out, const uint8_t* units, size_t length) {
    static const JsonPath best = BestPath();
    return PutJsonStringOn(best, out, units, length);
}

void JsonUnits::Fill(const char16_t* text) {
    bytes_.clear();
    length_ = 0;
    for (; text != nullptr && text[length_] != 0; ++length_) {
        bytes_.push_back(uint8_t(text[length_]));
        bytes_.push_back(uint8_t(text[length_] >> 8));
    }
    bytes_.resize(bytes_.size() + JsonReadAhead);
}

template <char* (*Put)(char*, const uint8_t*, size_t)>
char* PutJsonPairWith(char* out, const uint8_t* a, size_t aLength, const uint8_t* b,
                      size_t bLength) {
    out = Put(out, a, aLength);
    *out++ = ' ';
    return Put(out, b, bLength);
}

JsonPairWriter JsonPairWriterOn(JsonPath path) {
#if defined(VARNOK_JSON_VECTOR)
    if (path == JsonPath::Wide)
        return wide::PutJsonPair;
    if (path == JsonPath::Vector)
        return PutJsonPairWith<PutJsonVector>;
#endif
    (void)path;
    return PutJsonPairWith<PutJsonPlain>;
}

JsonPairWriter BestJsonPairWriter() {
    return JsonPairWriterOn(BestPath());
}
