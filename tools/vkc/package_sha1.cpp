#include "tools/vkc/package_sha1.h"

#include <cstdint>

namespace {

uint32_t Rotate(uint32_t value, int bits) {
    return value << bits | value >> (32 - bits);
}

void Block(uint32_t state[5], const uint8_t* block) {
    uint32_t w[80];
    for (int i = 0; i < 16; ++i) {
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

} // namespace

std::string Sha1(std::string_view bytes) {
    uint32_t state[5] = {0x67452301, 0xEFCDAB89, 0x98BADCFE, 0x10325476, 0xC3D2E1F0};
    size_t whole = bytes.size() / 64 * 64;
    for (size_t at = 0; at < whole; at += 64)
        Block(state, reinterpret_cast<const uint8_t*>(bytes.data() + at));
    uint8_t tail[128] = {};
    size_t rest = bytes.size() - whole;
    for (size_t i = 0; i < rest; ++i)
        tail[i] = uint8_t(bytes[whole + i]);
    tail[rest & 63] = 0x80; // rest is below 64; the mask tells the compiler
    size_t tailSize = rest + 9 <= 64 ? 64 : 128;
    uint64_t bits = uint64_t(bytes.size()) * 8;
    for (int i = 0; i < 8; ++i)
        tail[tailSize - 1 - size_t(i)] = uint8_t(bits >> (i * 8));
    Block(state, tail);
    if (tailSize == 128)
        Block(state, tail + 64);
    std::string digest(20, '\0');
    for (int i = 0; i < 20; ++i)
        digest[size_t(i)] = char(state[i / 4] >> (24 - (i % 4) * 8));
    return digest;
}
