#pragma once
// UTF-8 made from sixteen UTF-16 units at a time in one 256-bit register (AVX2, x86-64 only;
// the callers check for it at run time and mark their functions VARNOK_WIDE_LANES). Each
// 128-bit half holds eight units, as the shuffles of utf8_lanes.h do, so their tables serve
// both halves of one shuffle. Shared by the dump's JSON and the export's fields.

#if defined(__x86_64__)

#include <cstddef>
#include <cstdint>
#include <immintrin.h>

#include "tools/vkc/utf8_lanes.h"

#define VARNOK_WIDE_LANES [[gnu::target("avx2,popcnt,bmi")]]

namespace utf8_wide {

using utf8_lanes::Shuffle;

// The units of the constants that the steps and their callers' checks compare with, each in a
// row of sixteen lanes. Built in registers, the compiler makes each constant anew at each use
// or at each call (three instructions apiece); read from this table through a pointer whose
// value it cannot see, each is an operand of the instruction that uses it, and one register
// holds the table for all of them.
inline constexpr uint16_t ConstantUnits[] = {0x0001, 0x0002, 0x0004, 0x0006, 0x0009, 0x001F, 0x0020,
                                             0x0022, 0x003F, 0x005C, 0x007F, 0x0080, 0x00AD, 0x00C0,
                                             0x00E0, 0x061C, 0x07FF, 0x1A53, 0x200B, 0x200E, 0x2028,
                                             0x2060, 0x2066, 0x27FF, 0xD800, 0xFEFF, 0xFFF9};
constexpr size_t ConstantCount = sizeof ConstantUnits / sizeof ConstantUnits[0];

struct alignas(32) ConstantRows {
    uint16_t rows[ConstantCount][16];
};
inline constexpr ConstantRows Constants = [] {
    ConstantRows table{};
    for (size_t row = 0; row < ConstantCount; ++row)
        for (uint16_t& lane : table.rows[row])
            lane = ConstantUnits[row];
    return table;
}();

// The row of a unit in the table (ConstantCount when it has none).
template <uint16_t Unit>
inline constexpr size_t RowOf = [] {
    size_t row = 0;
    while (row < ConstantCount && ConstantUnits[row] != Unit)
        ++row;
    return row;
}();

// A unit in every lane.
template <uint16_t Unit>
VARNOK_WIDE_LANES inline __m256i Set() {
    constexpr size_t row = RowOf<Unit>;
    static_assert(row < ConstantCount, "the unit is not in ConstantUnits");
    const ConstantRows* table = &Constants;
    asm("" : "+r"(table));
    return _mm256_load_si256(reinterpret_cast<const __m256i*>(table->rows[row]));
}

template <uint16_t Limit>
VARNOK_WIDE_LANES inline __m256i AtMost(__m256i v) {
    return _mm256_cmpeq_epi16(_mm256_subs_epu16(v, Set<Limit>()), _mm256_setzero_si256());
}

template <uint16_t Lo, uint16_t Hi>
VARNOK_WIDE_LANES inline __m256i InRange(__m256i v) {
    return AtMost<uint16_t(Hi - Lo)>(_mm256_sub_epi16(v, Set<Lo>()));
}

template <uint16_t Unit>
VARNOK_WIDE_LANES inline __m256i Is(__m256i v) {
    return _mm256_cmpeq_epi16(v, Set<Unit>());
}

// Two shuffle controls, one for each half.
VARNOK_WIDE_LANES inline __m256i Controls(const Shuffle& low, const Shuffle& high) {
    return _mm256_inserti128_si256(_mm256_castsi128_si256(utf8_lanes::Load(low.data())),
                                   utf8_lanes::Load(high.data()), 1);
}

// Sixteen bits from each of two compare results on 16-bit lanes, one for each unit.
struct UnitBitPair {
    unsigned first, second;
};
VARNOK_WIDE_LANES inline UnitBitPair UnitBits(__m256i first, __m256i second) {
    // The pack interleaves the halves: bytes 0-7 first's units 0-7, 8-15 second's, 16-23
    // first's units 8-15, 24-31 second's.
    unsigned m = unsigned(_mm256_movemask_epi8(_mm256_packs_epi16(first, second)));
    return {(m & 0xFF) | ((m >> 8) & 0xFF00), ((m >> 8) & 0xFF) | ((m >> 16) & 0xFF00)};
}

// Sixteen units of one to three bytes, their UTF-8 forms made in 16-bit lanes (the lead and
// second byte in one lane, the third in another) and then put together four to a 128-bit half
// in 32-bit lanes; each four's bytes gathered by a shuffle and stored after the four before.
// one and upToTwo: the lanes of at most one byte and at most two; wide and wider the bits of
// the lanes of two bytes or more and of three, among those that count.
VARNOK_WIDE_LANES inline char* PutLetters(char* o, __m256i v, __m256i one, __m256i upToTwo,
                                          unsigned wide, unsigned wider) {
    const __m256i six = Set<0x3F>();
    const __m256i cont = Set<0x80>();
    __m256i tail = _mm256_or_si256(_mm256_and_si256(v, six), cont);
    __m256i high = _mm256_srli_epi16(v, 6);
    __m256i middle = _mm256_or_si256(_mm256_and_si256(high, six), cont);
    __m256i lead = _mm256_blendv_epi8(_mm256_or_si256(_mm256_srli_epi16(v, 12), Set<0xE0>()),
                                      _mm256_or_si256(high, Set<0xC0>()), upToTwo);
    lead = _mm256_blendv_epi8(lead, v, one);
    __m256i second = _mm256_blendv_epi8(middle, tail, upToTwo);
    __m256i first = _mm256_or_si256(lead, _mm256_slli_epi16(second, 8));
    // Units 0-3 and 8-11, and 4-7 and 12-15.
    __m256i outer = _mm256_unpacklo_epi16(first, tail);
    __m256i inner = _mm256_unpackhi_epi16(first, tail);
    unsigned index[4];
    for (unsigned q = 0; q < 4; ++q)
        index[q] = ((wide >> (4 * q)) & 0xF) | (((wider >> (4 * q)) & 0xF) << 4);
    const auto& table = utf8_lanes::TripleShuffleTable;
    __m256i a =
        _mm256_shuffle_epi8(outer, Controls(table.shuffle[index[0]], table.shuffle[index[2]]));
    __m256i b =
        _mm256_shuffle_epi8(inner, Controls(table.shuffle[index[1]], table.shuffle[index[3]]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(a));
    o += table.length[index[0]];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_castsi256_si128(b));
    o += table.length[index[1]];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_extracti128_si256(a, 1));
    o += table.length[index[2]];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm256_extracti128_si256(b, 1));
    return o;
}

// Writes the units of v before take, and returns the end of their bytes: each unit's width told
// by one compare over the whole step, and every step made the same way whatever its letters
// (on short texts of mixed scripts a narrower way for ASCII or two-byte letters costs more in
// mispredicted branches than it saves). The lanes from take on are written too, as one byte
// each, past the end returned: up to 28 bytes past it in all. Units before take must be below
// U+D800 or above U+DFFF.
VARNOK_WIDE_LANES inline char* PutStep(char* o, __m256i v, size_t take) {
    const unsigned counted = (1u << take) - 1;
    const __m256i one = AtMost<0x7F>(v);
    const __m256i upToTwo = AtMost<0x7FF>(v);
    const UnitBitPair narrow = UnitBits(one, upToTwo);
    const unsigned wide = ~narrow.first & counted;
    const unsigned wider = ~narrow.second & counted;
    PutLetters(o, v, one, upToTwo, wide, wider);
    return o + take + size_t(__builtin_popcount(wide) + __builtin_popcount(wider));
}

} // namespace utf8_wide

#endif
