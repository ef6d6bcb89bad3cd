/*
 * Pins down how RGB colours become the numbers a terminal accepts at each colour depth, how colour
 * pairs are numbered and reused, and which terminal name is picked for direct colour. The table
 * tests send each row through one function and name the row's input on a failure. Single colours
 * are tested first, because the expectations for text on a background build on those numbers: 189
 * and 249 for the two shared colours, and 7 for both when there are only eight. The pair test runs
 * on one shared cache, so the order of its calls matters.
 */
#include "platform/frontends/terminal/colour_map.h"
#include "platform/frontends/terminal/pair_cache.h"
#include "platform/frontends/terminal/terminal_frontend.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

constexpr Rgb PageRgb{204, 204, 255};
constexpr Rgb ButtonRgb{192, 176, 176};

// Black is expected as 16 and white as 231, not as 0 and 15: the first sixteen palette entries are
// often redefined by a user's theme, while the colour cube and the grey ramp have standard values.
TEST(ColourMap, NearestPaletteEntries) {
    struct Case {
        Rgb colour;
        int in256;
        int in8;
    };
    // A cube entry is 16 + 36r + 6g + b with steps 0 to 5, so the steps 4, 4, 5 of PageRgb give 16
    // + 144 + 24 + 5 = 189. A ramp entry n is the grey 8 + 10(n - 232), so 249 is 178.
    const Case cases[] = {
        {{0, 0, 0}, 16, 0},        {{255, 255, 255}, 231, 7},
        {{255, 0, 0}, 196, 1},     {{0, 255, 0}, 46, 2},
        {{0, 0, 255}, 21, 4},      {{255, 255, 0}, 226, 3},
        {{0, 255, 255}, 51, 6},    {{255, 0, 255}, 201, 5},
        {{128, 128, 128}, 244, 7}, // an exact grey of the ramp; greys are black or white in 8
        {{200, 200, 200}, 251, 7}, {{100, 100, 100}, 241, 0},
        {{160, 160, 190}, 248, 7}, // the ramp is nearer than any bluish cube entry
        {{64, 0, 0}, 52, 0},       // nearer the ramp's 198 than the cube's 215
        {{0, 0, 128}, 18, 4},      // dark blue stays blue, not black
        {PageRgb, 189, 7},         // (215,215,255)
        {ButtonRgb, 249, 7},       // the grey 178 is nearer than any cube entry
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.colour.r) << "," << int(c.colour.g) << "," << int(c.colour.b));
        EXPECT_EQ(Nearest256(c.colour), c.in256);
        EXPECT_EQ(NearestBasic8(c.colour), c.in8);
    }
}

TEST(ColourMap, EveryPaletteColourMapsToItself) {
    // The round trip has one answer for each index because the cube's greys (0, 95, 135, 175, 215,
    // 255) never equal a ramp grey (8, 18, up to 238). A tie would make the result depend on
    // search order.
    for (int index = 16; index < 256; ++index)
        EXPECT_EQ(Nearest256(PaletteRgb(index)), index) << index;
    for (int index = 0; index < 8; ++index)
        EXPECT_EQ(NearestBasic8(PaletteRgb(index)), index) << index;
}

TEST(ColourMap, DirectColoursAreThemselvesButNeverTheBasicNumbers) {
    EXPECT_EQ(DirectColour(PageRgb), 0xCCCCFF);
    EXPECT_EQ(DirectColour(ButtonRgb), 0xC0B0B0);
    // 0..7 would select the terminal's basic colours instead of black.
    EXPECT_GE(DirectColour({0, 0, 0}), 8);
    // Packed as 0xRRGGBB this dark blue is 7, the highest value that would still be read as a
    // basic colour, so it tests the edge of the reserved range.
    EXPECT_GE(DirectColour({0, 0, 7}), 8);
    EXPECT_EQ(MapColours(ColourDepth::Direct, {0, 0, 0}, PageRgb),
              (ColourNumbers{0x010101, 0xCCCCFF}));
    EXPECT_EQ(MapColours(ColourDepth::Mono, {0, 0, 0}, PageRgb), ColourNumbers{});
}

TEST(ColourMap, DifferentColoursNeverBecomeTheSameEntry) {
    // Text in a colour close to its background would vanish; it takes black or white.
    struct Case {
        ColourDepth depth;
        Rgb fg;
        Rgb bg;
        ColourNumbers expected;
    };
    // The background keeps its entry and the text gives way. For example {210,210,255} on PageRgb
    // would be 189 on 189, so the text becomes 16, black on a light background; {3,3,3} on black
    // would be 16 on 16 and becomes 231.
    const Case cases[] = {
        {ColourDepth::Basic8, {0, 0, 0}, PageRgb, {0, 7}},
        {ColourDepth::Basic8, {128, 128, 128}, PageRgb, {0, 7}},
        {ColourDepth::Basic8, {230, 230, 230}, ButtonRgb, {0, 7}},
        {ColourDepth::Basic8, {30, 30, 30}, {0, 0, 0}, {7, 0}},
        {ColourDepth::Basic8, {0, 0, 200}, {0, 0, 238}, {7, 4}},
        {ColourDepth::Basic8, {255, 255, 255}, {255, 255, 255}, {7, 7}}, // same on purpose
        {ColourDepth::Palette256, {0, 0, 0}, PageRgb, {16, 189}},
        {ColourDepth::Palette256, {210, 210, 255}, PageRgb, {16, 189}},
        {ColourDepth::Palette256, {3, 3, 3}, {0, 0, 0}, {231, 16}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << int(c.fg.r) << "," << int(c.fg.g) << "," << int(c.fg.b) << " on "
                     << int(c.bg.r) << "," << int(c.bg.g) << "," << int(c.bg.b));
        EXPECT_EQ(MapColours(c.depth, c.fg, c.bg), c.expected);
    }
}

TEST(ColourMap, WithoutColoursLightOnDarkIsReversed) {
    struct Case {
        Rgb fg;
        Rgb bg;
        bool reverse;
    };
    // Equal colours are not reversed: neither is the lighter one.
    const Case cases[] = {
        {{0, 0, 0}, PageRgb, false},          {{0, 0, 0}, ButtonRgb, false},
        {{255, 255, 255}, {0, 0, 128}, true}, // a selected line
        {{255, 255, 0}, {128, 0, 0}, true},   {{0, 0, 0}, {0, 0, 0}, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MonoReverse(c.fg, c.bg), c.reverse) << int(c.fg.r) << " on " << int(c.bg.r);
}

TEST(ColourMap, DisabledGreyTextIsFaintWhereItWouldLookEnabled) {
    constexpr Rgb grey{128, 128, 128};
    struct Case {
        ColourDepth depth;
        Rgb fg;
        Rgb bg;
        bool faint;
    };
    // With eight colours the grey 128 maps to 7, collides with the button's 7 and is turned to
    // black, just like an enabled caption. With 256 colours it is 244 against 249, so it stays
    // distinct and needs no attribute.
    const Case cases[] = {
        {ColourDepth::Basic8, grey, ButtonRgb, true}, // black and grey both become black
        {ColourDepth::Basic8, grey, PageRgb, true},
        {ColourDepth::Mono, grey, ButtonRgb, true},
        {ColourDepth::Basic8, {0, 0, 0}, ButtonRgb, false}, // an enabled caption
        {ColourDepth::Basic8, {255, 255, 255}, {0, 0, 128}, false},
        {ColourDepth::Palette256, grey, ButtonRgb, false}, // has a grey of its own
        {ColourDepth::Direct, grey, ButtonRgb, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FaintGrey(c.depth, c.fg, c.bg), c.faint)
            << static_cast<int>(c.depth) << " " << int(c.fg.r) << " on " << int(c.bg.r);
    // Without the faint attribute the two would be the same colours.
    EXPECT_EQ(MapColours(ColourDepth::Basic8, grey, ButtonRgb),
              MapColours(ColourDepth::Basic8, {0, 0, 0}, ButtonRgb));
}

TEST(PairCache, ReusesPairsAndReportsWhenFull) {
    // Room for three pairs, numbered from 1; a pair number of 0 means that none could be given.
    PairCache cache(3);
    EXPECT_EQ(cache.Acquire(1, 2).pair, 1);
    EXPECT_TRUE(cache.Acquire(3, 4).created);
    PairCache::Result again = cache.Acquire(1, 2);
    EXPECT_EQ(again.pair, 1);
    EXPECT_FALSE(again.created);
    EXPECT_EQ(cache.Acquire(2, 1).pair, 3); // order matters: fg and bg are not swapped
    EXPECT_EQ(cache.Acquire(5, 6).pair, 0);
    EXPECT_EQ(cache.Acquire(3, 4).pair, 2); // known pairs still come back when full

    auto distance = [](int a, int b) { return a > b ? a - b : b - a; };
    // The pairs held are (1,2), (3,4) and (2,1). From (5,6) they differ by 4 and 4, by 2 and 2,
    // and by 3 and 5, so pair 2 is nearest.
    EXPECT_EQ(cache.Closest(5, 6, distance), 2);
    EXPECT_EQ(cache.Closest(0, 2, distance), 1);

    cache.Reset();
    // After a reset the numbers start at 1 again and created is true, which tells the caller that
    // number 1 now stands for other colours.
    PairCache::Result fresh = cache.Acquire(5, 6);
    EXPECT_EQ(fresh.pair, 1);
    EXPECT_TRUE(fresh.created);
    EXPECT_EQ(PairCache(0).Acquire(1, 1).pair, 0);
    EXPECT_EQ(PairCache(0).Closest(1, 1, distance), 0);
}

TEST(DirectColourTerm, PicksTheFamilysDirectVariant) {
    struct Case {
        const char* term;
        const char* colorterm;
        const char* expected;
    };
    // An empty expected string means no variant is offered: the colour variable does not announce
    // direct colour, the name is already a direct one, or its family has none.
    const Case cases[] = {
        {"xterm-256color", "truecolor", "xterm-direct"},
        {"tmux-256color", "24bit", "tmux-direct"},
        {"xterm", "truecolor", "xterm-direct"},
        {"xterm-256color", "", ""},
        {"xterm-256color", "yes", ""},
        {"xterm-direct", "truecolor", ""},
        {"", "truecolor", ""},
        {"dumb", "truecolor", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DirectColourTerm(c.term, c.colorterm), c.expected)
            << c.term << " " << c.colorterm;
}

} // namespace
} // namespace platform
