/*
 * Splits text at its line breaks and then wraps each piece by measured cell width. WrapText finds
 * the pieces, WrapLine fills lines word by word, and Cells supplies the widths that decide where a
 * line ends.
 */
#include "platform/commdlg/text_wrap.h"

#include "platform/gdi/cell_drawing.h"
#include "platform/render/char_width.h"
#include "platform/render/geometry.h"

namespace platform {
namespace {

int Cells(char16_t ch) {
    // A surrogate half counts once for its pair: the lead half takes the width.
    if (ch >= 0xDC00 && ch <= 0xDFFF)
        return 0;
    if (ch >= 0xD800 && ch <= 0xDBFF)
        return 2;
    if (ScreenShowsPixels()) {
        // Proportional text: whole terminal columns, rounded up, so the wrapped lines are never
        // fewer than the box's text shows.
        const int units = CharWidthUnits(ch);
        return units <= 0 ? 0 : (units + PixelsPerColumn - 1) / PixelsPerColumn;
    }
    // A character with a negative width is counted as one cell.
    return CharWidth(ch) < 0 ? 1 : CharWidth(ch);
}

// Takes a run of spaces and the word after it at each step. At width 5, "ab cde" needs 2 + 1 + 3 =
// 6 cells, so it becomes "ab" and "cde".
void WrapLine(std::u16string_view line, int width, std::vector<std::u16string>& out) {
    std::u16string current;
    int used = 0;
    bool broke = false; // spaces at the start of a wrapped line are dropped
    auto breakLine = [&] {
        out.push_back(current);
        current.clear();
        used = 0;
        broke = true;
    };
    size_t i = 0;
    while (i < line.size()) {
        const size_t start = i;
        while (i < line.size() && line[i] == u' ')
            ++i;
        size_t end = i;
        while (end < line.size() && line[end] != u' ')
            ++end;
        const std::u16string_view spaces = line.substr(start, i - start);
        const std::u16string_view word = line.substr(i, end - i);
        int wordCells = 0;
        for (char16_t ch : word)
            wordCells += Cells(ch);
        if (used > 0 && used + static_cast<int>(spaces.size()) + wordCells > width)
            breakLine();
        // Spaces that open the original line are kept as indentation; those at a wrap are dropped.
        if (used > 0 || !broke) {
            current += spaces;
            used += static_cast<int>(spaces.size());
        }
        for (char16_t ch : word) {
            const int w = Cells(ch);
            // Splits a word that is wider than a line: "abcdefg" at width 3 gives "abc", "def" and
            // "g". Zero-width units never start a line, which keeps surrogate pairs whole, and a
            // character wider than the line still gets placed.
            if (w > 0 && used > 0 && used + w > width)
                breakLine();
            current.push_back(ch);
            used += w;
        }
        i = end;
    }
    // Runs for an empty line too, so blank lines survive.
    out.push_back(current);
}

} // namespace

std::vector<std::u16string> WrapText(std::u16string_view text, int width) {
    std::vector<std::u16string> lines;
    if (width < 1)
        width = 1;
    size_t start = 0;
    // Goes one past the end so that the last line is flushed; empty text therefore gives one empty
    // line.
    for (size_t i = 0; i <= text.size(); ++i) {
        if (i < text.size() && text[i] != u'\n' && text[i] != u'\r')
            continue;
        std::vector<std::u16string> part;
        WrapLine(text.substr(start, i - start), width, part);
        lines.insert(lines.end(), part.begin(), part.end());
        // Skips the second half of a CR LF pair, which would otherwise add a blank line.
        if (i + 1 < text.size() && text[i] == u'\r' && text[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return lines;
}

} // namespace platform
