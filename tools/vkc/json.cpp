#include "tools/vkc/json.h"

#include <array>
#include <bit>

#include "tools/vkc/utf8.h"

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

using Shuffle = std::array<uint8_t, 16>;

// For eight 16-bit lanes that each hold a letter's UTF-8 form, one byte or two: the shuffle
// that gathers the bytes in order. Index: bit j set when lane j takes two bytes.
constexpr std::array<Shuffle, 256> PairShuffles = [] {
    std::array<Shuffle, 256> table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        Shuffle& s = table[mask];
        s.fill(0x80); // a byte the shuffle clears
        size_t at = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            s[at++] = uint8_t(2 * lane);
            if ((mask >> lane) & 1) {
                s[at++] = uint8_t(2 * lane + 1);
            }
        }
    }
    return table;
}();

// The same for four 32-bit lanes of one to three bytes. Index: bits 0-3 set for lanes of two
// bytes or more, bits 4-7 for lanes of three.
struct TripleShuffles {
    std::array<Shuffle, 256> shuffle{};
    std::array<uint8_t, 256> length{};
};
constexpr TripleShuffles TripleShuffleTable = [] {
    TripleShuffles table{};
    for (unsigned index = 0; index < 256; ++index) {
        Shuffle& s = table.shuffle[index];
        s.fill(0x80);
        size_t at = 0;
        for (unsigned lane = 0; lane < 4; ++lane) {
            unsigned bytes = 1 + ((index >> lane) & 1) + ((index >> (lane + 4)) & 1);
            for (unsigned b = 0; b < bytes; ++b)
                s[at++] = uint8_t(4 * lane + b);
        }
        table.length[index] = uint8_t(at);
    }
    return table;
}();

// Set bits of a byte, without the library call that std::popcount becomes on processors
// without the instruction.
constexpr std::array<uint8_t, 256> BitCounts = [] {
    std::array<uint8_t, 256> table{};
    for (unsigned byte = 0; byte < 256; ++byte) {
        table[byte] = uint8_t(std::popcount(byte));
    }
    return table;
}();

inline __m128i Load(const void* at) {
    return _mm_loadu_si128(static_cast<const __m128i*>(at));
}

// Eight bits, one for each lane of a compare result.
inline unsigned LaneBits(__m128i lanes) {
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(lanes, _mm_setzero_si128())));
}

// Lanes whose unit lies in lo..hi.
inline __m128i InRange(__m128i v, uint16_t lo, uint16_t hi) {
    __m128i above =
        _mm_subs_epu16(_mm_sub_epi16(v, _mm_set1_epi16(short(lo))), _mm_set1_epi16(short(hi - lo)));
    return _mm_cmpeq_epi16(above, _mm_setzero_si128());
}

// Lanes whose unit is at most limit.
inline __m128i AtMost(__m128i v, uint16_t limit) {
    return _mm_cmpeq_epi16(_mm_subs_epu16(v, _mm_set1_epi16(short(limit))), _mm_setzero_si128());
}

inline __m128i Is(__m128i v, uint16_t unit) {
    return _mm_cmpeq_epi16(v, _mm_set1_epi16(short(unit)));
}

// Sixteen bits, one for each lane of low and then of high.
inline unsigned LaneBits(__m128i low, __m128i high) {
    return unsigned(_mm_movemask_epi8(_mm_packs_epi16(low, high)));
}

// The lanes that NeedsCare. The rarer kinds are looked for only when a unit is high enough to
// be one of them.
inline __m128i CareLanes(__m128i v) {
    __m128i care = _mm_or_si128(_mm_or_si128(AtMost(v, 0x1F), InRange(v, 0x7F, 0x9F)),
                                _mm_or_si128(Is(v, '"'), Is(v, '\\')));
    if (_mm_movemask_epi8(AtMost(v, 0x00AC)) != 0xFFFF) {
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

// Picks a where mask is set, else b.
inline __m128i Select(__m128i mask, __m128i a, __m128i b) {
    return _mm_or_si128(_mm_and_si128(mask, a), _mm_andnot_si128(mask, b));
}

// Eight units below U+0800, one or two bytes each, gathered by one shuffle into one 16-byte
// store. Bit j of wide: lane j takes two bytes.
[[gnu::target("ssse3")]] inline void PutPairs(char* out, __m128i v, unsigned wide) {
    __m128i lead = _mm_or_si128(_mm_srli_epi16(v, 6), _mm_set1_epi16(0xC0));
    __m128i trail = _mm_or_si128(_mm_and_si128(v, _mm_set1_epi16(0x3F)), _mm_set1_epi16(0x80));
    __m128i pair = _mm_or_si128(lead, _mm_slli_epi16(trail, 8));
    __m128i lanes = Select(AtMost(v, 0x7F), v, pair);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_shuffle_epi8(lanes, Load(PairShuffles[wide].data())));
}

// Eight units of one to three bytes each, four to a 32-bit lane: one store for each half, the
// second only when count (the units that count) reaches it. Bits of wide and wider: the lanes
// of two bytes or more and of three.
[[gnu::target("ssse3")]] inline void PutTriples(char* out, __m128i v, unsigned wide, unsigned wider,
                                                size_t count) {
    const __m128i zero = _mm_setzero_si128();
    const __m128i six = _mm_set1_epi32(0x3F);
    const __m128i cont = _mm_set1_epi32(0x80);
    for (unsigned half = 0; half < 2 && 4 * half < count; ++half) {
        __m128i w = half == 0 ? _mm_unpacklo_epi16(v, zero) : _mm_unpackhi_epi16(v, zero);
        __m128i tail = _mm_or_si128(_mm_and_si128(w, six), cont);
        __m128i middle = _mm_or_si128(_mm_and_si128(_mm_srli_epi32(w, 6), six), cont);
        __m128i three =
            _mm_or_si128(_mm_or_si128(_mm_srli_epi32(w, 12), _mm_set1_epi32(0xE0)),
                         _mm_or_si128(_mm_slli_epi32(middle, 8), _mm_slli_epi32(tail, 16)));
        __m128i two = _mm_or_si128(_mm_or_si128(_mm_srli_epi32(w, 6), _mm_set1_epi32(0xC0)),
                                   _mm_slli_epi32(tail, 8));
        __m128i lanes = Select(_mm_cmpgt_epi32(w, _mm_set1_epi32(0x7FF)), three,
                               Select(_mm_cmpgt_epi32(w, _mm_set1_epi32(0x7F)), two, w));
        unsigned index = ((wide >> (4 * half)) & 0xF) | (((wider >> (4 * half)) & 0xF) << 4);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                         _mm_shuffle_epi8(lanes, Load(TripleShuffleTable.shuffle[index].data())));
        out += TripleShuffleTable.length[index];
    }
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
            // Three-byte letters: eight units a step.
            take = take < 8 ? take : 8;
            wide &= 0xFF;
            wider &= 0xFF;
            PutTriples(o, low, wide, wider, take);
            o += take + BitCounts[wide] + BitCounts[wider];
            i += take;
            if (take == 8)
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

#endif

JsonPath BestPath() {
    return JsonPathAvailable(JsonPath::Vector) ? JsonPath::Vector : JsonPath::Plain;
}

} // namespace

bool JsonPathAvailable(JsonPath path) {
    if (path == JsonPath::Plain)
        return true;
#if defined(VARNOK_JSON_VECTOR)
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    return shuffles;
#else
    return false;
#endif
}

char* PutJsonStringOn(JsonPath path, char* out, const uint8_t* units, size_t length) {
#if defined(VARNOK_JSON_VECTOR)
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
