// The colour golden's reading of a captured pane: the looks lettered in the order they first
// appear, kept across rows until changed, continuation bytes of a character no cell of their own.

#include "tests/terminal/golden_colours.h"

#include <gtest/gtest.h>

namespace {

TEST(ColourGolden, LettersEachLookInTheOrderItAppears) {
    const struct {
        const char* captured;
        const char* map;
    } cases[] = {
        {"ab\n", "a fg=default bg=default\n\naa\n"},
        {"\x1b[38;5;16m\x1b[48;5;189mab\x1b[7mc\x1b[0m\nd",
         "a fg=16 bg=189\nb fg=16 bg=189 reverse\nc fg=default bg=default\n\naab\nc\n"},
        // The look goes on over a row's end; combined and direct colours; ▼ is one cell.
        {"\x1b[1;31;42mx\n\xe2\x96\xbc\x1b[22;38;2;204;204;255;49my",
         "a fg=1 bg=2 bold\nb fg=#ccccff bg=default\n\na\nab\n"},
        {"\x1b[4;7mu\x1b[24mv\x1b[27;94;103mw",
         "a fg=default bg=default underline reverse\nb fg=default bg=default reverse\n"
         "c fg=12 bg=11\n\nabc\n"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColourGoldenText(c.captured), c.map) << c.captured;
}

} // namespace
