#pragma once
// UTF-8 made from eight UTF-16 units at a time: each unit's bytes in a lane of its own, gathered
// by one byte shuffle chosen from a table by which lanes are wide (SSSE3, x86-64 only; the
// callers check for it at run time). Shared by the dump's JSON and the export's fields.

#if defined(__x86_64__)

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <immintrin.h>

namespace utf8_lanes {

using Shuffle = std::array<uint8_t, 16>;

// For eight 16-bit lanes that each hold a letter's UTF-8 form, one byte or two: the shuffle
// that gathers the bytes in order. Index: bit j set when lane j takes two bytes.
inline constexpr std::array<Shuffle, 256> PairShuffles = [] {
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
inline constexpr TripleShuffles TripleShuffleTable = [] {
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
inline constexpr std::array<uint8_t, 256> BitCounts = [] {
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

} // namespace utf8_lanes

#endif
