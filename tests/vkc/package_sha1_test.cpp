// SHA-1 both ways against the standard's examples, and against each other on texts of every
// length around the block boundaries.

#include <gtest/gtest.h>

#include <random>
#include <string>

#include "tools/vkc/package_sha1.h"

namespace {

// Gives 40 lowercase digits, the high half of each byte first: 0xda becomes "da".
std::string Hex(Sha1Way way, std::string_view bytes) {
    uint8_t digest[20];
    Sha1On(way, bytes, digest);
    std::string hex;
    for (uint8_t byte : digest) {
        hex.push_back("0123456789abcdef"[byte >> 4]);
        hex.push_back("0123456789abcdef"[byte & 15]);
    }
    return hex;
}

TEST(Sha1Test, BothWaysGiveTheStandardDigests) {
    struct Case {
        std::string text;
        const char* digest;
    };
    // The 56-byte text leaves no room for padding in its block: 56 + 1 + 8 = 65 bytes, so a second
    // block is needed. The million letters fill exactly 15625 blocks of 64.
    const Case cases[] = {
        {"", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
        {std::string(1000000, 'a'), "34aa973cd4c4daa4f61eeb2bdbad27316534016f"},
    };
    for (Sha1Way way : {Sha1Way::Plain, Sha1Way::Extensions}) {
        if (!Sha1WayAvailable(way))
            continue;
        for (const Case& c : cases)
            EXPECT_EQ(Hex(way, c.text), c.digest) << c.text.size() << " bytes";
    }
}

TEST(Sha1Test, TheWaysAgreeOnEveryLength) {
    if (!Sha1WayAvailable(Sha1Way::Extensions))
        GTEST_SKIP() << "no SHA instructions here";
    // The fixed seed gives the same texts on each run, so a failing length can be repeated.
    std::mt19937 random(7);
    // 300 bytes are four blocks and 44 bytes, so each remainder from 0 to 63 occurs several times.
    for (size_t length = 0; length <= 300; ++length) {
        std::string text(length, '\0');
        for (char& c : text)
            c = char(random());
        ASSERT_EQ(Hex(Sha1Way::Extensions, text), Hex(Sha1Way::Plain, text)) << length;
    }
}

} // namespace
