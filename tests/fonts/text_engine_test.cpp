/*
 * Draws and measures text with the fonts installed on the machine and judges the result by counted
 * pixels, ink rectangles and widths. Expectations are bounds and ratios, as exact shapes depend on
 * those fonts. The first group goes through a TextEngine made afresh for each test; the later ones
 * take the parts on their own: the catalog that picks a font for a character, SplitRuns that cuts
 * a line by those fonts, and the Shaper that places the glyphs. Fonts for the scripts used here
 * and a colour emoji font must be installed.
 */
#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_engine.h"
#include "platform/fonts/shaper.h"
#include "platform/fonts/text_runs.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

using namespace platform;

// Fontconfig's configuration parser loses a few bytes once a process; not ours to free.
extern "C" const char* __lsan_default_suppressions() {
    // LeakSanitizer finds this function by its plain name, so it needs C linkage.
    return "leak:libfontconfig.so\n";
}

namespace {

constexpr uint32_t White = 0xFFFFFF;
constexpr char32_t MissingCharacter = 0x10FFFD; // private use, in no installed font
const Rgb Black{0, 0, 0};

// The smallest rectangle around every pixel that is not white; empty when none.
Rect InkBox(const PixelSurface& surface) {
    // Right and bottom lie one past the last pixel: a single dark pixel at (5, 7) gives {5, 7, 6,
    // 8}.
    Rect box;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            if (surface.At(x, y) == White)
                continue;
            // The first pixel found becomes the box. Joining it with the empty start value instead
            // would stretch the box to that value's corner.
            if (box.Empty())
                box = Rect{x, y, x + 1, y + 1};
            box = Rect{std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
                       std::max(box.bottom, y + 1)};
        }
    }
    return box;
}

int DarkPixels(const PixelSurface& surface) {
    int count = 0;
    for (int y = 0; y < surface.Height(); ++y) {
        for (int x = 0; x < surface.Width(); ++x) {
            const Rgb p = UnpackRgb(surface.At(x, y));
            // Each pixel adds 0 or 1. All three parts must be below half, so the pale edges of
            // smoothed letters do not count.
            count += p.r < 128 && p.g < 128 && p.b < 128;
        }
    }
    return count;
}

class TextEngineTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine = MakeFontEngine();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use engine
        // without a check.
        ASSERT_NE(engine, nullptr);
    }

    // Draws text in black on a white surface of width x height device pixels.
    PixelSurface Drawn(std::u32string_view text, double scale = 1.0, FontSpec font = {},
                       int width = 200, int height = 60) {
        PixelSurface surface;
        // The surface grows with the scale, 200 x 60 becoming 400 x 120 at scale 2, while the font
        // size and the point (10, 30) below stay as they are; the surface carries the scale to the
        // engine. The helpers above count on a resized surface being white.
        surface.Resize(static_cast<int>(width * scale), static_cast<int>(height * scale), scale);
        const PixelClip clip{Rect{0, 0, surface.Width(), surface.Height()}};
        engine->Draw(surface, 10, 30, text, font, Black, clip);
        return surface;
    }

    std::unique_ptr<TextEngine> engine;
};

TEST_F(TextEngineTest, LatinInksOnlyInsideItsBoxTheClipAndTheMask) {
    // Has letters that rise high and letters that reach below the baseline, so the ink comes near
    // both the top and the bottom of the box.
    const std::u32string text = U"Hamburg Qy";
    const FontSpec font;
    const FontMetrics metrics = engine->Metrics(font);
    const double width = engine->Measure(text, font);
    ASSERT_GT(metrics.ascent, 5);
    ASSERT_GT(width, 30);
    // The whole surface allowed; bounds that cut the text; a mask that hides the left half.
    std::vector<uint8_t> rightHalf(200 * 60, 0);
    // One byte a pixel, row after row: row y starts at y * 200, and its columns 40 to 199 are
    // opened. The text starts at x = 10, so the mask cuts into it.
    for (int y = 0; y < 60; ++y)
        std::fill_n(rightHalf.begin() + y * 200 + 40, 160, uint8_t{1});
    struct Case {
        const char* name;
        PixelClip clip;
        Rect allowed;
    } cases[] = {
        {"whole", PixelClip{Rect{0, 0, 200, 60}}, Rect{0, 0, 200, 60}},
        {"bounds", PixelClip{Rect{30, 0, 50, 28}}, Rect{30, 0, 50, 28}},
        {"mask", PixelClip{Rect{0, 0, 200, 60}, rightHalf.data(), 200, 60, 1.0},
         Rect{40, 0, 200, 60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PixelSurface surface;
        surface.Resize(200, 60, 1.0);
        // Forgets what resizing may have marked, so that the damage read below is that of the
        // drawing.
        surface.ClearDamage();
        engine->Draw(surface, 10, 30, text, font, Black, c.clip);
        EXPECT_GT(DarkPixels(surface), 20);
        const Rect ink = InkBox(surface);
        // The text starts at x = 10 with its baseline at y = 30. The casts cut off fractions, so
        // right and bottom get 2: one to round up and one to spare. With an ascent of 10.4 the top
        // is 19 - 1 = 18; with a width of 60.5 the right is 70 + 2 = 72.
        const Rect box{9, static_cast<int>(30 - metrics.ascent) - 1,
                       static_cast<int>(10 + width) + 2,
                       static_cast<int>(30 + metrics.descent) + 2};
        // Ink has to lie within both rectangles, so the stricter edge of the two counts on each
        // side.
        EXPECT_GE(ink.left, std::max(box.left, c.allowed.left));
        EXPECT_GE(ink.top, std::max(box.top, c.allowed.top));
        EXPECT_LE(ink.right, std::min(box.right, c.allowed.right));
        EXPECT_LE(ink.bottom, std::min(box.bottom, c.allowed.bottom));
        // What changed is in the damage.
        const Rect damage = surface.Damage();
        // The damage may be larger than the ink, but must not leave out any of it.
        EXPECT_LE(damage.left, ink.left);
        EXPECT_LE(damage.top, ink.top);
        EXPECT_GE(damage.right, ink.right);
        EXPECT_GE(damage.bottom, ink.bottom);
    }
}

TEST_F(TextEngineTest, MeasureFollowsTextAndSize) {
    const FontSpec small{11.0f, false}, large{22.0f, false};
    const struct {
        std::u32string shorter, longer;
    } growing[] = {{U"a", U"ab"}, {U"ab", U"abc"}, {U"Wort", U"Wörter"}, {U"日", U"日本"}};
    // The longer text has to gain more than 2, so a letter measured as almost nothing fails as
    // well.
    for (const auto& g : growing)
        EXPECT_LT(engine->Measure(g.shorter, small) + 2, engine->Measure(g.longer, small));
    for (const std::u32string text : {U"Hamburg", U"Привет мир", U"日本語"}) {
        const double once = engine->Measure(text, small), twice = engine->Measure(text, large);
        EXPECT_NEAR(twice / once, 2.0, 0.1);
    }
    // A combining accent takes no room of its own.
    EXPECT_NEAR(engine->Measure(U"e\u0301", small), engine->Measure(U"e", small), 0.5);
    EXPECT_EQ(engine->Measure(U"", small), 0.0);
}

TEST_F(TextEngineTest, EveryScriptDrawsItsOwnLettersNotMissingBoxes) {
    const std::u32string scripts[] = {U"Привет", U"Ελληνικά", U"日本語",
                                      U"سلام",   U"한국어",   U"Straße"};
    for (const std::u32string& text : scripts) {
        // Cuts each character down to one byte; good enough for a label, though not readable
        // outside Latin.
        SCOPED_TRACE(std::string(text.begin(), text.end()));
        const PixelSurface drawn = Drawn(text);
        // As many characters, but none that a font has. If the letters were missing too, both
        // pictures would show the same row of boxes.
        const PixelSurface boxes = Drawn(std::u32string(text.size(), MissingCharacter));
        // Needed beside the comparison, because an empty picture would differ from the boxes too.
        EXPECT_GT(DarkPixels(drawn), 20);
        bool differs = false;
        for (int y = 0; y < drawn.Height() && !differs; ++y)
            differs = !std::equal(drawn.Row(y), drawn.Row(y) + drawn.Width(), boxes.Row(y));
        EXPECT_TRUE(differs);
    }
    // Arabic letters join: the word is not its letters set apart.
    const FontSpec font;
    double apart = 0;
    // Measured singly, each letter takes its unjoined form, which is wider than its form within
    // the word.
    for (char32_t letter : std::u32string(U"سلام"))
        apart += engine->Measure(std::u32string(1, letter), font);
    EXPECT_LT(engine->Measure(U"سلام", font), apart - 1);
}

TEST_F(TextEngineTest, EmojiKeepTheirColours) {
    // One plain emoji, then a skin tone, a flag made of two letters and a pair held together by a
    // joiner.
    for (const std::u32string text : {U"😀", U"👍🏽", U"🇩🇪", U"👩\u200D💻"}) {
        const PixelSurface drawn = Drawn(text, 2.0);
        int coloured = 0;
        for (int y = 0; y < drawn.Height(); ++y) {
            for (int x = 0; x < drawn.Width(); ++x) {
                const Rgb p = UnpackRgb(drawn.At(x, y));
                // Black text smoothed in greys has three equal parts in every pixel, so unequal
                // parts come from a colour picture.
                coloured += p.r != p.g || p.g != p.b;
            }
        }
        EXPECT_GT(coloured, 20);
    }
    // A sequence is one picture: about as wide as a single emoji, not two.
    const FontSpec font;
    const double one = engine->Measure(U"😀", font);
    EXPECT_GT(one, 5);
    // A sequence that fell apart into two pictures would measure about 2.0 times one emoji, well
    // over the 1.5 allowed.
    for (const std::u32string sequence : {U"👍🏽", U"🇩🇪", U"👩\u200D💻"})
        EXPECT_LT(engine->Measure(sequence, font), one * 1.5);
}

TEST_F(TextEngineTest, ScaleDrawsLargerAtTheSamePlace) {
    for (const std::u32string text : {U"Hamburg", U"日本語"}) {
        const Rect once = InkBox(Drawn(text, 1.0)), twice = InkBox(Drawn(text, 2.0));
        // Ink 10 pixels high at scale 1 has to be between 17.5 and 22.5 high at scale 2. Left and
        // bottom are compared too, so a text drawn at the right size but in the wrong place fails.
        EXPECT_NEAR(twice.Height(), 2.0 * once.Height(), 2.5);
        EXPECT_NEAR(twice.Width(), 2.0 * once.Width(), 3.0);
        EXPECT_NEAR(twice.left, 2.0 * once.left, 2.0);
        EXPECT_NEAR(twice.bottom, 2.0 * once.bottom, 2.5);
    }
}

TEST_F(TextEngineTest, BoldDrawsHeavierInEveryFont) {
    // DejaVu has a bold face; the CJK font is emboldened.
    for (const std::u32string text : {U"Hello", U"日本"}) {
        const int regular = DarkPixels(Drawn(text, 2.0, FontSpec{11.0f, false}));
        const int bold = DarkPixels(Drawn(text, 2.0, FontSpec{11.0f, true}));
        EXPECT_GT(bold, regular * 1.15);
        // The widths have to grow along with the strokes, also where the font has no bold face of
        // its own.
        EXPECT_GT(engine->Measure(text, FontSpec{11.0f, true}),
                  engine->Measure(text, FontSpec{11.0f, false}));
    }
}

TEST_F(TextEngineTest, OddTextAndSizesDrawNothingHarmful) {
    // A lone surrogate, a value above the last Unicode character and a zero; 500 accents with no
    // letter to sit on; then a joiner, a selector and a skin tone with no emoji before them. The
    // list form keeps the zero as a character, where a literal would end at it.
    const std::u32string texts[] = {std::u32string{U'a', 0xD800, 0x110000, 0, U'\t', U'b'},
                                    std::u32string(500, U'\u0301'), U"\u200D\uFE0F🏽"};
    for (const std::u32string& text : texts) {
        for (float size : {0.0f, -5.0f, 2000.0f, 11.0f}) {
            const double width = engine->Measure(text, FontSpec{size, false});
            // A width that is not a number fails here too, since each comparison with it is false.
            EXPECT_TRUE(width >= 0 && width < 1e6);
            const PixelSurface drawn = Drawn(text, 2.0, FontSpec{size, false});
            // 200 at scale 2. What matters more is that the drawing has returned at all.
            EXPECT_EQ(drawn.Width(), 400);
        }
    }
}

TEST(FontCatalogTest, EachCharacterFindsAFontThatHasIt) {
    FontCatalog catalog;
    ASSERT_TRUE(catalog.Load());
    for (bool bold : {false, true}) {
        const int primary = catalog.Primary(bold);
        EXPECT_EQ(catalog.FontFor(U'A', bold, false), primary);
        // A character without any font still gets a usable index, the primary font's, and not an
        // error value.
        EXPECT_EQ(catalog.FontFor(MissingCharacter, bold, false), primary);
        for (char32_t ch : {U'日', U'한'}) {
            const int font = catalog.FontFor(ch, bold, false);
            // Compares families and not indexes, so another face of the primary family would not
            // do.
            EXPECT_NE(catalog.File(font).family, catalog.File(primary).family);
            EXPECT_TRUE(catalog.Has(font, ch));
        }
    }
}

TEST(TextRunsTest, RunsFollowFontsScriptsAndEmojiSequences) {
    FontCatalog catalog;
    ASSERT_TRUE(catalog.Load());
    // Starts count characters from 0. In the first case the comma and the space at 5 and 6 stay
    // with the Latin run, and the Cyrillic one starts at 7. The same heart is tried with both
    // selectors: FE0F asks for the colour picture, FE0E for the plain sign.
    const struct {
        std::u32string text;
        std::vector<size_t> starts; // where each run starts
        std::vector<bool> colour;   // whether each run's font is a colour font
    } cases[] = {
        {U"Hello, мир", {0, 7}, {false, false}}, {U"e\u0301 ok", {0}, {false}},
        {U"Hi 😀", {0, 3}, {false, true}},        {U"\u2764\uFE0F", {0}, {true}},
        {U"\u2764\uFE0E", {0}, {false}},         {U"👍🏽👩\u200D💻🇩🇪", {0}, {true}},
        {U"ab سلام", {0, 3}, {false, false}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const std::vector<TextRun> runs = SplitRuns(c.text, false, catalog);
        // Must stop the test on a mismatch, because the loop uses i on starts and colour as well.
        ASSERT_EQ(runs.size(), c.starts.size());
        size_t end = 0;
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i].start, c.starts[i]);
            // Each run begins where the one before ended; with the check after the loop, the runs
            // cover the text without gap or overlap.
            EXPECT_EQ(runs[i].start, end);
            end = runs[i].start + runs[i].length;
            EXPECT_EQ(catalog.File(runs[i].font).colour, c.colour[i]);
        }
        EXPECT_EQ(end, c.text.size());
    }
    // Spaces and punctuation next to a right-to-left run stay on the line's side of it: the
    // run of the Arabic letters holds them alone, whichever fonts the rest take.
    const struct {
        // In the second text two spaces and a bracket come first, so the letters start at 3. How
        // the rest is split is left open.
        std::u32string text;
        size_t start, length;
    } rightToLeft[] = {{U"سلام!  abc", 0, 4}, {U"  (سلام)", 3, 4}};
    for (const auto& c : rightToLeft) {
        const std::vector<TextRun> runs = SplitRuns(c.text, false, catalog);
        bool found = false;
        for (const TextRun& run : runs)
            found = found || (run.start == c.start && run.length == c.length);
        EXPECT_TRUE(found) << c.start;
    }
}

} // namespace

// Runs of the two directions in one line are placed in reading order: a left-to-right phrase in
// a right-to-left line keeps its place between the words around it, and the other way round.
TEST(ShaperTest, RunsOfBothDirectionsShowInReadingOrder) {
    FontCatalog catalog;
    ASSERT_TRUE(catalog.Load());
    FaceCache faces;
    ASSERT_TRUE(faces.Init());
    Shaper shaper(catalog, faces);
    const struct {
        // In the second text the words sit at 0 to 3, 5 to 7 and 9 to 12. The line reads from the
        // right, so the last word shows leftmost. The spaces between are not checked.
        std::u32string text;
        // Character ranges [first, last) in the order they show from the left.
        std::vector<std::pair<uint32_t, uint32_t>> leftToRight;
    } cases[] = {
        {U"ab سلام cd", {{0, 2}, {3, 7}, {8, 10}}},
        {U"سلام abc دنیا", {{9, 13}, {5, 8}, {0, 4}}},
        {U"עברית 123 שלום", {{10, 14}, {6, 9}, {0, 5}}},
        {U"one two", {{0, 3}, {4, 7}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.text.begin(), c.text.end()));
        const ShapedText shaped = shaper.Shape(c.text, 20, false);
        // Below 0, so that a first glyph placed at exactly 0 still passes.
        double previousRight = -1;
        for (const auto& [first, last] : c.leftToRight) {
            // Start values that any glyph replaces. If left is still 1e9 after the loop, no glyph
            // came from this range, and the ASSERT stops there.
            double left = 1e9, right = -1e9;
            for (const PlacedGlyph& glyph : shaped.glyphs)
                if (glyph.cluster >= first && glyph.cluster < last) {
                    left = std::min(left, glyph.x);
                    // This is the place of the rightmost glyph, not its far edge, which is enough
                    // to tell the order of the words.
                    right = std::max(right, glyph.x);
                }
            ASSERT_LT(left, 1e9) << first;
            EXPECT_GT(left, previousRight) << first;
            previousRight = right;
        }
    }
}
