/*
 * Checks what a terminal is given for each cell of a grid, and where a screen of fixed size sits
 * in a terminal of another size. The cell tests build one-row grids with Row and hand ShowCell and
 * ShownText a width function of their own, so that character widths are chosen by the test. The
 * UTF-8 test runs the encoder and decoder against each other and then feeds the decoder malformed
 * bytes. The placement tests take an 80 x 24 screen through PlaceScreen, follow rows and clicks in
 * both directions, and end with the notice for terminals that are too small.
 */
#include "platform/frontends/terminal/cell_text.h"
#include "platform/frontends/terminal/screen_placement.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

// A fixed width table, so that the test does not depend on the locale.
int TestWidth(char32_t ch) {
    if (ch == U'\u0301')
        return 0;
    if (ch == U'日' || ch == U'😀')
        return 2;
    // Controls, DEL and C1 get -1, the value wcwidth uses for unprintable characters. U'\0' falls
    // in here too.
    if (ch < 0x20 || (ch >= 0x7F && ch < 0xA0))
        return -1;
    // This also gives width 1 to 0xD800 and 0x110000, so the U+FFFD that the table below expects
    // for them cannot come from the width.
    return 1;
}

// Puts one code point in each cell and adds no continuation cell after a wide character. The
// caller writes the U'\0' itself, which lets a case leave it out on purpose.
CellGrid Row(std::u32string_view text, int width) {
    CellGrid grid(width, 1);
    for (int x = 0; x < width && x < static_cast<int>(text.size()); ++x)
        grid.Set(x, 0, Cell{text[x]});
    return grid;
}

TEST(ShowCell, MapsEachCellToWhatTheTerminalCanShow) {
    struct Case {
        std::u32string text; // the row; U'\0' is a continuation cell
        int x;
        ShownChar expected;
    };
    // Rows holding U'\0' give their length, because a string made from a plain literal stops at
    // the first NUL: U"日\0" without the 2 would be a row of one cell and a different case.
    const Case cases[] = {
        {U"a", 0, {U'a', 1}},
        {std::u32string(U"日\0", 2), 0, {U'日', 2}},
        {std::u32string(U"日\0", 2), 1, {0, 0}},
        {std::u32string(U"😀\0", 2), 0, {U'😀', 2}},
        {U"日x", 0, {0xFFFD, 1}},                  // no room: it would push the row
        {U"x日", 1, {0xFFFD, 1}},                  // at the row's end
        {std::u32string(U"x\0", 2), 1, {U' ', 1}}, // continuation of a narrow char
        {std::u32string(U"\0", 1), 0, {U' ', 1}},  // continuation at the row's start
        {U"\a", 0, {U'\u2407', 1}},                // control pictures
        {U"\x1b", 0, {U'\u241b', 1}},
        {U"\n", 0, {U'\u240a', 1}},
        {U"\x7f", 0, {U'\u2421', 1}},
        {U"\x9b", 0, {0xFFFD, 1}},   // C1: a lone CSI
        {U"\u0301", 0, {0xFFFD, 1}}, // a mark alone in its cell
        {std::u32string(1, char32_t(0xD800)), 0, {0xFFFD, 1}},
        {std::u32string(1, char32_t(0x110000)), 0, {0xFFFD, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << "cell " << c.x << " of U+" << std::hex << static_cast<unsigned>(c.text[0]));
        // The grid is exactly as wide as the text, so the last character stands at the row's end.
        // In U"x日" the wide character is at x = 1 of 2 and has no second cell.
        CellGrid grid = Row(c.text, static_cast<int>(c.text.size()));
        EXPECT_EQ(ShowCell(grid, c.x, 0, TestWidth), c.expected);
    }
}

TEST(ShowCell, ControlsNeverReachTheTerminalWhateverTheWidthFunctionSays) {
    auto claimsAllNarrow = [](char32_t) { return 1; };
    // Starts at 1 because U'\0' marks a continuation cell, which is shown as a space or as
    // nothing.
    for (char32_t ch = 1; ch < 0xA0; ++ch) {
        if (ch >= 0x20 && ch < 0x7F)
            continue;
        CellGrid grid = Row(std::u32string(1, ch), 1);
        ShownChar shown = ShowCell(grid, 0, 0, claimsAllNarrow);
        // Control pictures lie at U+2400 and above; C1 controls have none and become U+FFFD.
        EXPECT_TRUE(shown.ch >= 0x2400 || shown.ch == 0xFFFD) << std::hex << unsigned(ch);
    }
}

TEST(ShowCell, FormatCharactersNeverReachTheTerminal) {
    // Whatever the terminal's width says (the C library calls most of them zero-width).
    auto claimsZero = [](char32_t ch) { return ch < 0x80 ? 1 : 0; };
    // Bidirectional embeddings, overrides, isolates and marks, the line and paragraph separators
    // and the byte order mark. Sent raw, they could reorder or break the row around them.
    for (char32_t ch :
         {0x202A, 0x202E, 0x2066, 0x2069, 0x200E, 0x200F, 0x061C, 0x2028, 0x2029, 0xFEFF}) {
        CellGrid grid = Row(std::u32string(1, ch), 1);
        EXPECT_EQ(ShowCell(grid, 0, 0, claimsZero), (ShownChar{0xFFFD, 1}))
            << std::hex << static_cast<unsigned>(ch);
        EXPECT_EQ(TerminalCharWidth(ch), -1) << std::hex << static_cast<unsigned>(ch);
        // The same characters as a cell's mark: claimsZero gives them the width of a combining
        // mark, so by width alone they would pass for one.
        Cell cell{U'a'};
        cell.mark = ch;
        EXPECT_EQ(ShownText(cell, {U'a', 1}, claimsZero), U"a")
            << std::hex << static_cast<unsigned>(ch);
    }
}

TEST(ShownText, AddsTheCellsCombiningMarkOnlyToItsOwnCharacter) {
    struct Case {
        char32_t ch;
        char32_t mark;
        ShownChar shown;
        std::u32string expected;
    };
    const Case cases[] = {
        {U'e', U'\u0301', {U'e', 1}, U"e\u0301"},        // joined
        {U'e', 0, {U'e', 1}, U"e"},                      // no mark
        {U'e', U'x', {U'e', 1}, U"e"},                   // not a combining mark
        {U'\x1b', U'\u0301', {U'\u241B', 1}, U"\u241B"}, // a placeholder takes no mark
    };
    // In the last case the character shown, U+241B, is not the cell's own U+001B, so the mark has
    // lost its base and is dropped.
    for (const Case& c : cases) {
        Cell cell{c.ch};
        cell.mark = c.mark;
        EXPECT_EQ(ShownText(cell, c.shown, TestWidth), c.expected) << int(c.ch);
    }
}

TEST(Utf8, EncodesAndDecodes) {
    const char32_t samples[] = {U'a', U'ß', U'Ж', U'日', U'😀', 0x10FFFF};
    for (char32_t ch : samples) {
        std::string bytes;
        AppendUtf8(bytes, ch);
        char32_t back = 0;
        // The result is the number of bytes used: the whole length here, 0 for a valid beginning
        // that needs more bytes, 1 for a malformed one. The samples cover encodings of one to four
        // bytes; for U'a' the cut text is empty and gives 0 as well.
        EXPECT_EQ(DecodeUtf8(bytes, back), bytes.size());
        EXPECT_EQ(back, ch);
        // A character cut short waits for the rest.
        EXPECT_EQ(DecodeUtf8(bytes.substr(0, bytes.size() - 1), back), 0u);
    }
    struct Bad {
        const char* bytes;
    };
    // In order: a continuation byte alone, an overlong '/', a surrogate, a value above U+10FFFF,
    // and a three-byte start followed by a byte that continues nothing.
    const Bad bad[] = {
        {"\x80"}, {"\xc0\xaf"}, {"\xed\xa0\x80"}, {"\xf5\x80\x80\x80"}, {"\xe2\x28\xa1"}};
    for (const Bad& b : bad) {
        char32_t ch = 0;
        // One byte is used up even if more of them are wrong, so that decoding resumes at the next
        // one. In the last case that is the readable '('.
        EXPECT_EQ(DecodeUtf8(b.bytes, ch), 1u) << b.bytes;
        EXPECT_EQ(ch, 0xFFFDu);
    }
}

TEST(ScreenPlacement, CentresAndMapsClicksBack) {
    struct Case {
        int width, height;
        bool fits;
        int left, top;
    };
    // The offsets are half the spare room, rounded down: 100 x 30 gives (100 - 80) / 2 = 10 and
    // (30 - 24) / 2 = 3, while 81 x 25 gives 0 and 0. The height may be one row short, the width
    // not by a single column.
    const Case cases[] = {
        {80, 24, true, 0, 0},    {81, 25, true, 0, 0},  {100, 30, true, 10, 3},
        {200, 60, true, 60, 18}, {79, 24, false, 0, 0}, {80, 23, true, 0, 0},
        {80, 22, false, 0, 0},   {0, 0, false, 0, 0},
    };
    for (const Case& c : cases) {
        ScreenPlacement p = PlaceScreen(c.width, c.height, 80, 24);
        EXPECT_EQ(p.fits, c.fits) << c.width << "x" << c.height;
        EXPECT_EQ(p.left, c.left) << c.width << "x" << c.height;
        EXPECT_EQ(p.top, c.top) << c.width << "x" << c.height;
        EXPECT_EQ(p.hiddenRow, c.fits && c.height < 24 ? 22 : -1) << c.width << "x" << c.height;
    }

    // One row short, the row above the bottom one gives way: clicks below it land one lower.
    ScreenPlacement shortTerminal = PlaceScreen(80, 23, 80, 24);
    struct Row {
        int screen, terminal;
    };
    for (const Row& r : {Row{0, 0}, Row{21, 21}, Row{22, -1}, Row{23, 22}}) {
        EXPECT_EQ(ScreenRowToTerminal(shortTerminal, r.screen), r.terminal) << r.screen;
        // The hidden row has no terminal row from which a click could come back.
        if (r.terminal < 0)
            continue;
        int x = -1;
        int y = -1;
        EXPECT_TRUE(TerminalToScreen(shortTerminal, 5, r.terminal, x, y));
        EXPECT_EQ(y, r.screen);
    }

    ScreenPlacement p = PlaceScreen(100, 30, 80, 24);
    struct Click {
        int tx, ty;
        bool inside;
        int x, y;
    };
    // The screen covers columns 10 to 89 and rows 3 to 26. The first two clicks hit its corner
    // cells, and the outside ones miss each edge by one.
    const Click clicks[] = {
        {10, 3, true, 0, 0},  {89, 26, true, 79, 23}, {50, 10, true, 40, 7}, {9, 3, false, 0, 0},
        {10, 2, false, 0, 0}, {90, 10, false, 0, 0},  {50, 27, false, 0, 0},
    };
    for (const Click& c : clicks) {
        int x = -1;
        int y = -1;
        EXPECT_EQ(TerminalToScreen(p, c.tx, c.ty, x, y), c.inside) << c.tx << "," << c.ty;
        if (c.inside) {
            EXPECT_EQ(x, c.x);
            EXPECT_EQ(y, c.y);
        }
    }
    int x = 0;
    int y = 0;
    EXPECT_FALSE(TerminalToScreen(PlaceScreen(60, 20, 80, 24), 1, 1, x, y));
}

TEST(ScreenPlacement, NoticeFitsAnyWidth) {
    EXPECT_EQ(TooSmallNotice(79, 24, 80, 24),
              std::vector<std::string>{
                  "Varnok needs a terminal of at least 80 x 23; this one is 79 x 24"});
    // The notice asks for 23 rows, one fewer than the screen has, since one row can be hidden. It
    // breaks between words: the first line has 29 characters, and "least" would take it past 30.
    EXPECT_EQ(TooSmallNotice(30, 10, 80, 24),
              (std::vector<std::string>{"Varnok needs a terminal of at",
                                        "least 80 x 23; this one is 30", "x 10"}));
    // A word longer than the width is cut, as there is no space to break at.
    EXPECT_EQ(TooSmallNotice(4, 3, 80, 24).front(), "Varn");
    EXPECT_TRUE(TooSmallNotice(0, 5, 80, 24).empty());
    for (int width = 1; width < 70; ++width) {
        // The lines are joined as they come. A height of one digit cannot be split by the
        // wrapping, so a plain search can find it.
        std::string joined;
        for (const std::string& line : TooSmallNotice(width, 5, 80, 24)) {
            EXPECT_LE(line.size(), static_cast<size_t>(width));
            EXPECT_FALSE(line.empty());
            joined += line;
        }
        EXPECT_NE(joined.find("5"), std::string::npos) << width; // the height is always told
    }
}

} // namespace
} // namespace platform
