/*
 * Draws into windows on a character-cell screen and checks which characters, colours and
 * attributes the cells end up with. Most tests hand a lambda to the fixture, which runs it inside
 * one paint pass; the test then reads the result as UTF-8 rows or as single cells. The client
 * area's row 0 is screen row 1 in these tests, so text drawn at y = 0 is read back with Line(1).
 * The brush test works on an acquired context instead, and the last two tests call the width and
 * glyph functions without a window.
 */
#include "test_support.h"

#include "platform/core/paint.h"
#include "platform/core/window_cells.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/render/char_width.h"
#include "platform/render/text_cells.h"

using namespace platform;

class DrawingTest : public test::WindowSystemTest {
protected:
    // Paints the window once through the function and returns the screen.
    void PaintWith(WindowHandle window, std::function<void(PaintContext, const Rect&)> draw) {
        // The handler keeps its own copy of draw, but the lambdas given to it capture the test's
        // locals by reference, so it must not stay installed after this call returns.
        test::Handler() = [window, draw](WindowHandle w, uint32_t m, WParam, LParam, LResult*) {
            if (w != window || m != Msg::Paint)
                return false;
            PaintRecord paint;
            PaintContext dc = StartPainting(w, &paint);
            Rect client;
            ClientRect(w, &client);
            draw(dc, client);
            FinishPainting(w, &paint);
            return true;
        };
        InvalidateArea(window, nullptr, true);
        // The area is only marked as needing paint above; this call brings the paint message to
        // the handler, so it has to come while the handler is installed.
        system.UpdateScreen();
        test::Handler() = nullptr;
    }
};

TEST_F(DrawingTest, RectangleFillsWithTheBrushAndOutlinesWithThePen) {
    const WindowHandle page = TopLevel();
    const BrushHandle brush = MakeSolidBrush(MakeRgb(204, 204, 255));
    // Captured by reference and filled during painting, so the brush a fresh context starts with
    // can be checked after the pass has ended.
    GraphicsObject previous = nullptr;
    PaintWith(page, [&](PaintContext dc, const Rect& client) {
        previous = SelectGraphicsObject(dc, brush);
        Rectangle(dc, client.left, client.top, client.right, client.bottom);
        // Selecting returns the object it displaces, so putting the old brush back must hand over
        // the one selected two lines earlier.
        EXPECT_EQ(SelectGraphicsObject(dc, previous), brush);
    });
    EXPECT_EQ(previous, StockGraphicsObject(StockObject::WhiteBrush));
    const CellGrid& grid = system.Screen();
    // The full row is one corner, 78 dashes and one corner, which makes 80 cells.
    EXPECT_EQ(
        Line(1), "┌" + [] {
            std::string s;
            for (int i = 0; i < 78; ++i)
                s += "─";
            return s;
        }() + "┐");
    // substr counts bytes, and each of these line-drawing characters takes three in UTF-8. Row 22
    // is the last client row of a 24-row screen.
    EXPECT_EQ(Line(22).substr(0, 3), "└");
    EXPECT_EQ(Line(10).substr(0, 3), "│");
    EXPECT_EQ(grid.At(40, 10).bg, (Rgb{204, 204, 255}));
    // A border cell carries both colours: the brush behind the line and the pen in the line
    // itself.
    EXPECT_EQ(grid.At(0, 10).bg, (Rgb{204, 204, 255}));
    EXPECT_EQ(grid.At(0, 10).fg, (Rgb{0, 0, 0})); // the default pen is black

    // With the null pen only the fill remains.
    PaintWith(page, [&](PaintContext dc, const Rect& client) {
        SelectGraphicsObject(dc, StockGraphicsObject(StockObject::NullPen));
        SelectGraphicsObject(dc, brush);
        Rectangle(dc, client.left, client.top, client.right, client.bottom);
        // The brush must leave the context before it is deleted below, because deleting a selected
        // brush is refused.
        SelectGraphicsObject(dc, StockGraphicsObject(StockObject::WhiteBrush));
    });
    EXPECT_EQ(Line(1), std::string(80, ' '));
    EXPECT_TRUE(DeleteGraphicsObject(brush));
}

// The steps build on each other: the brush is deleted only after another one has replaced it, and
// the calls after that use the stale handle on purpose.
TEST_F(DrawingTest, BrushLifetime) {
    const WindowHandle window = TopLevel();
    const BrushHandle brush = MakeSolidBrush(MakeRgb(1, 2, 3));
    ColorRef colour = 0;
    EXPECT_TRUE(GetBrushColour(brush, &colour));
    EXPECT_EQ(colour, MakeRgb(1, 2, 3));
    const PaintContext dc = AcquirePaintContext(window);
    SelectGraphicsObject(dc, brush);
    EXPECT_FALSE(DeleteGraphicsObject(brush)); // still selected
    SelectGraphicsObject(dc, StockGraphicsObject(StockObject::WhiteBrush));
    EXPECT_TRUE(DeleteGraphicsObject(brush));
    EXPECT_FALSE(GetBrushColour(brush, &colour)); // stale now
    EXPECT_FALSE(DeleteGraphicsObject(brush));
    EXPECT_EQ(SelectGraphicsObject(dc, brush), nullptr);
    // Stock objects belong to the platform and cannot be deleted; the null brush exists but has no
    // colour to report.
    EXPECT_FALSE(DeleteGraphicsObject(StockGraphicsObject(StockObject::BlackBrush)));
    EXPECT_FALSE(GetBrushColour(StockGraphicsObject(StockObject::NullBrush), &colour));
    // The setter returns the previous mode, so this also shows that a context starts as Opaque.
    // Zero stands for failure, as with the unknown mode 7 and the released context below.
    EXPECT_EQ(SetBackgroundMode(dc, BackgroundMode::Transparent), BackgroundMode::Opaque);
    EXPECT_EQ(CurrentBackgroundMode(dc), BackgroundMode::Transparent);
    EXPECT_EQ(SetBackgroundMode(dc, 7), 0);
    EXPECT_EQ(ReleasePaintContext(window, dc), 1);
    EXPECT_EQ(SetBackgroundMode(dc, BackgroundMode::Opaque), 0); // released
}

TEST_F(DrawingTest, TextOfEveryScriptOnCells) {
    struct Case {
        std::u16string text;
        std::string shown; // the row as UTF-8, continuation cells skipped
        // Columns, not UTF-16 units: 日本語 is 3 units and 6 cells, while a😀b is 4 units and 1 + 2 +
        // 1 = 4 cells.
        int cells;
    };
    // A combining accent adds no cell, so e, U+0301 and ! take 2. Control characters get a visible
    // symbol of one cell each, and a lone surrogate shows as U+FFFD.
    const Case cases[] = {
        {u"Größe", "Größe", 5},
        {u"Привет Ελλάδα", "Привет Ελλάδα", 13},
        {u"日本語", "日本語", 6},
        {u"a😀b", "a😀b", 4},
        {u"e\u0301!", "e\u0301!", 2},
        {u"a\u0001b\u007Fc\u0085", "a\u2401b\u2421c\uFFFD", 6},
        {std::u16string(u"x") + char16_t(0xD800) + u"y", "x\uFFFDy", 3},
        {u"tab\there", "tab\u2409here", 8},
    };
    const WindowHandle window = TopLevel();
    for (const Case& c : cases) {
        EXPECT_EQ(TextWidthCells(c.text), c.cells) << c.shown;
        PaintWith(window, [&](PaintContext dc, const Rect&) { TextOutCells(dc, 0, 0, c.text); });
        EXPECT_EQ(Line(1).substr(0, c.shown.size()), c.shown);
        // Zero is let through; any other control or invalid value in one of the 80 cells fails.
        for (int x = 0; x < 80; ++x)
            EXPECT_FALSE(IsControlOrInvalid(system.Screen().At(x, 1).ch) &&
                         system.Screen().At(x, 1).ch != 0)
                << x;
    }
}

// 日本語 fills cells 0-1, 2-3 and 4-5. Writing x at 1 blanks cell 0 and writing y at 4 blanks cell 5,
// which leaves a blank, x, 本, y and a blank: 7 bytes, as 本 takes three.
TEST_F(DrawingTest, WideCharactersNeverLoseHalf) {
    const WindowHandle window = TopLevel();
    PaintWith(window, [](PaintContext dc, const Rect&) {
        TextOutCells(dc, 0, 0, u"日本語");
        TextOutCells(dc, 1, 0, u"x");      // over the second half of 日
        TextOutCells(dc, 4, 0, u"y");      // over the first half of 語
        TextOutCells(dc, 10, 0, u"日", 1); // no room for both halves
    });
    EXPECT_EQ(Line(1).substr(0, 7), " x本y ");
    EXPECT_EQ(system.Screen().At(5, 1).ch, U' ');
    EXPECT_EQ(system.Screen().At(10, 1).ch, U' ');
}

TEST_F(DrawingTest, DrawTextWrapsAndAligns) {
    struct Case {
        std::u16string text;
        uint32_t format;
        std::vector<std::string> rows; // rows 1.. of a 10-column window, right-trimmed
    };
    // With 10 columns, "mid" starts at (10 - 3) / 2 = 3 and "end" at 10 - 3 = 7. A word longer
    // than the row is cut after 10 letters, and VCenter picks the second of the window's three
    // rows.
    const Case cases[] = {
        {u"one two three", TextFormat::WordBreak, {"one two", "three"}},
        {u"one\r\ntwo\nthree", TextFormat::Left, {"one", "two", "three"}},
        {u"abcdefghijklmn", TextFormat::WordBreak, {"abcdefghij", "klmn"}},
        {u"mid", TextFormat::Center | TextFormat::SingleLine, {"   mid"}},
        {u"end", TextFormat::Right | TextFormat::SingleLine, {"       end"}},
        {u"&Save", TextFormat::SingleLine, {"Save"}},
        {u"a&&b", TextFormat::SingleLine | TextFormat::NoPrefix, {"a&&b"}},
        {u"low", TextFormat::SingleLine | TextFormat::VCenter, {"", "low"}},
    };
    const WindowHandle window = TopLevel(0, 26, 30, 36);
    for (const Case& c : cases) {
        PaintWith(window, [&](PaintContext dc, const Rect& client) {
            // All cases share one window, so the client area is filled first to keep an earlier
            // case's text out of the rows compared.
            FillCells(dc, GetClientCells(dc), MakeRgb(255, 255, 255));
            Rect r = client;
            DrawText(dc, c.text.c_str(), -1, &r, c.format);
        });
        for (size_t i = 0; i < c.rows.size(); ++i) {
            std::string line = Line(static_cast<int>(1 + i)).substr(0, 10);
            // For a blank row find_last_not_of returns npos, and npos + 1 wraps to 0, so the whole
            // string is erased and equals the expected empty row.
            line.erase(line.find_last_not_of(' ') + 1);
            EXPECT_EQ(line, c.rows[i]) << "row " << i;
        }
    }
    // The mnemonic letter is underlined.
    PaintWith(window, [&](PaintContext dc, const Rect& client) {
        Rect r = client;
        DrawText(dc, u"E&xit", -1, &r, TextFormat::SingleLine);
    });
    // The ampersand takes no cell: E is at column 0 and the marked x at column 1.
    EXPECT_EQ(system.Screen().At(1, 1).attrs & AttrUnderline, AttrUnderline);
    EXPECT_EQ(system.Screen().At(0, 1).attrs & AttrUnderline, 0);
}

TEST(CharWidth, Table) {
    struct Case {
        char32_t ch;
        int width;
    };
    for (const Case& c :
         {Case{U'a', 1}, Case{U'ß', 1}, Case{U'Ж', 1}, Case{0x0301, 0}, Case{0x200D, 0},
          Case{0x200B, 1}, Case{U'日', 2}, Case{U'한', 2}, Case{0xFF21, 2}, Case{0x1F600, 2},
          Case{0x20000, 2}, Case{0x0007, 1}, Case{U'─', 1}})
        EXPECT_EQ(CharWidth(c.ch), c.width) << std::hex << static_cast<uint32_t>(c.ch);
    // These are edges of the control and surrogate ranges, plus the first value past the end of
    // Unicode.
    for (char32_t ch : {0x00u, 0x1Fu, 0x7Fu, 0x80u, 0x9Fu, 0xD800u, 0xDFFFu, 0x110000u})
        EXPECT_FALSE(IsControlOrInvalid(VisibleChar(ch))) << std::hex << static_cast<uint32_t>(ch);
    EXPECT_EQ(VisibleChar(U'A'), U'A');
}

// Bidirectional and other format characters would reorder or break a row on the terminal:
// each shows as a placeholder in a cell of its own, never as a mark on the character before.
TEST(TextToGlyphs, FormatCharactersBecomePlaceholders) {
    const char32_t hidden[] = {0x202A, 0x202B, 0x202C, 0x202D, 0x202E, 0x2066,  0x2067,  0x2068,
                               0x2069, 0x200E, 0x200F, 0x061C, 0x2028, 0x2029,  0xFEFF,  0x00AD,
                               0x200B, 0x2060, 0x206E, 0xFFF9, 0xFFFB, 0xE0001, 0xE0041, 0xE007F};
    for (char32_t ch : hidden) {
        std::u16string text = u"a";
        // Above U+FFFF the character needs a surrogate pair. For 0xE0001 the offset is 0xD0001,
        // whose upper bits 0x340 give 0xDB40 and whose lower ten bits give 0xDC01.
        if (ch > 0xFFFF) {
            text += static_cast<char16_t>(0xD800 + ((ch - 0x10000) >> 10));
            text += static_cast<char16_t>(0xDC00 + ((ch - 0x10000) & 0x3FF));
        } else {
            text += static_cast<char16_t>(ch);
        }
        text += u'b';
        const std::vector<Glyph> glyphs = TextToGlyphs(text);
        // An assertion rather than an expectation, since the lines below index the glyphs.
        ASSERT_EQ(glyphs.size(), 3u) << std::hex << static_cast<uint32_t>(ch);
        EXPECT_EQ(glyphs[0].mark, 0u) << std::hex << static_cast<uint32_t>(ch);
        EXPECT_EQ(glyphs[1].ch, 0xFFFDu) << std::hex << static_cast<uint32_t>(ch);
        EXPECT_EQ(glyphs[1].width, 1);
        EXPECT_TRUE(IsControlOrInvalid(ch));
    }
    // A joiner only joins: emoji sequences and scripts need it.
    EXPECT_EQ(TextToGlyphs(u"a\u200Db").size(), 2u);
}
