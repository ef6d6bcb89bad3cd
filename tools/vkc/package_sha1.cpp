/*
 * Computes SHA-1 by running a block function over each whole 64-byte block and then over one or
 * two padded tail blocks. Sha1On does the splitting and padding alike for both ways; only the
 * block function differs, and either one updates the five state words in place. Sha1 picks the way
 * by what HasExtensions found.
 */
#include "tools/vkc/package_sha1.h"

#include <immintrin.h>

#include <cstdint>

namespace {

uint32_t Rotate(uint32_t value, int bits) {
    return value << bits | value >> (32 - bits);
}

void PlainBlock(uint32_t state[5], const uint8_t* block) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
        // The words are big-endian in the block, whatever the processor's own order.
        w[i] = uint32_t(block[i * 4]) << 24 | uint32_t(block[i * 4 + 1]) << 16 |
               uint32_t(block[i * 4 + 2]) << 8 | uint32_t(block[i * 4 + 3]);
    }
    for (int i = 16; i < 80; ++i)
        w[i] = Rotate(w[i - 3] ^ w[i - 8] ^ w[i - 14] ^ w[i - 16], 1);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3], e = state[4];
    // Four loops of twenty rounds, one function each, which the compiler unrolls.
    auto round = [&](int i, uint32_t f, uint32_t k) {
        uint32_t next = Rotate(a, 5) + f + e + k + w[i];
        e = d;
        d = c;
        c = Rotate(b, 30);
        b = a;
        a = next;
    };
    for (int i = 0; i < 20; ++i)
        round(i, (b & c) | (~b & d), 0x5A827999);
    for (int i = 20; i < 40; ++i)
        round(i, b ^ c ^ d, 0x6ED9EBA1);
    for (int i = 40; i < 60; ++i)
        round(i, (b & c) | (b & d) | (c & d), 0x8F1BBCDC);
    for (int i = 60; i < 80; ++i)
        round(i, b ^ c ^ d, 0xCA62C1D6);
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
}

// One block with the SHA instructions: four rounds an instruction, the message schedule in four
// registers in turn.
__attribute__((target("sha,sse4.1"))) void ExtensionsBlock(uint32_t state[5],
                                                           const uint8_t* block) {
    // Reverses all sixteen bytes, which both turns the big-endian words round and puts the first
    // word in the top lane, where the SHA instructions expect it.
    const __m128i byteOrder = _mm_set_epi64x(0x0001020304050607LL, 0x08090A0B0C0D0E0FLL);
    // 0x1B reverses the lanes so that a sits on top; the same shuffle undoes this before the
    // store.
    __m128i abcd =
        _mm_shuffle_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(state)), 0x1B);
    const __m128i abcdBefore = abcd;
    const __m128i eBefore = _mm_set_epi32(int(state[4]), 0, 0, 0);
    __m128i w[4];
    for (int i = 0; i < 4; ++i) {
        w[i] = _mm_shuffle_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * i)),
                                byteOrder);
    }
    __m128i e = _mm_add_epi32(eBefore, w[0]);
    __m128i previous = abcd;
    abcd = _mm_sha1rnds4_epu32(abcd, e, 0);
    // Each pass does rounds 4j to 4j + 3. Rounds 0 to 3 are done above, where e is added as it
    // stands rather than derived from an earlier a.
    for (int j = 1; j < 20; ++j) {
        if (j >= 4) {
            // w[j % 4] still holds the words of sixteen rounds before and is overwritten with the
            // next four: at j = 4, words 16 to 19 replace 0 to 3.
            w[j % 4] = _mm_sha1msg2_epu32(
                _mm_xor_si128(_mm_sha1msg1_epu32(w[j % 4], w[(j + 1) % 4]), w[(j + 2) % 4]),
                w[(j + 3) % 4]);
        }
        // The e of these rounds is the a of four rounds ago rotated by 30, so previous must be
        // taken before abcd changes.
        e = _mm_sha1nexte_epu32(previous, w[j % 4]);
        previous = abcd;
        switch (j / 5) { // the round function is an immediate
        case 0:
            abcd = _mm_sha1rnds4_epu32(abcd, e, 0);
            break;
        case 1:
            abcd = _mm_sha1rnds4_epu32(abcd, e, 1);
            break;
        case 2:
            abcd = _mm_sha1rnds4_epu32(abcd, e, 2);
            break;
        default:
            abcd = _mm_sha1rnds4_epu32(abcd, e, 3);
            break;
        }
    }
    e = _mm_sha1nexte_epu32(previous, eBefore);
    abcd = _mm_shuffle_epi32(_mm_add_epi32(abcd, abcdBefore), 0x1B);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(state), abcd);
    state[4] = uint32_t(_mm_extract_epi32(e, 3));
}

bool HasExtensions() {
    static const bool has = __builtin_cpu_supports("sha") && __builtin_cpu_supports("sse4.1");
    return has;
}

} // namespace

bool Sha1WayAvailable(Sha1Way way) {
    return way == Sha1Way::Plain || HasExtensions();
}

// The way must be one that Sha1WayAvailable accepts; it is not checked here.
void Sha1On(Sha1Way way, std::string_view bytes, uint8_t digest[20]) {
    auto* block = way == Sha1Way::Extensions ? &ExtensionsBlock : &PlainBlock;
    uint32_t state[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    size_t whole = bytes.size() / 64 * 64;
    for (size_t at = 0; at < whole; at += 64)
        block(state, reinterpret_cast<const uint8_t*>(bytes.data() + at));
    uint8_t tail[128] = {};
    size_t rest = bytes.size() - whole;
    for (size_t i = 0; i < rest; ++i)
        tail[i] = uint8_t(bytes[whole + i]);
    tail[rest & 63] = 0x80; // rest is below 64; the mask tells the compiler
    // The 0x80 and the length need nine bytes: a rest of 55 fits one block, 56 takes two.
    size_t tailSize = rest + 9 <= 64 ? 64 : 128;
    uint64_t bits = uint64_t(bytes.size()) * 8;
    // The length in bits goes big-endian at the very end: three bytes of input put 24 in tail[63].
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 1 - size_t(i)] = uint8_t(bits >> (i * 8));
    block(state, tail);
    if (tailSize == 128)
        block(state, tail + 64);
    for (int i = 0; i < 20; ++i)
        digest[i] = uint8_t(state[i / 4] >> (24 - (i % 4) * 8));
}

void Sha1(std::string_view bytes, uint8_t digest[20]) {
    Sha1On(HasExtensions() ? Sha1Way::Extensions : Sha1Way::Plain, bytes, digest);
}

std::string Sha1(std::string_view bytes) {
    uint8_t digest[20];
    Sha1(bytes, digest);
    return std::string(reinterpret_cast<const char*>(digest), 20);
}
