#pragma once
// Maps the program's RGB colours onto what a terminal can show: itself on a direct-colour
// terminal, the nearest entry of the 256-colour palette, or the nearest of the 8 basic colours.

#include "platform/render/cell_grid.h"

namespace platform {

enum class ColourDepth : uint8_t {
    Mono,       // no colours: attributes only
    Basic8,     // colours 0..7
    Palette256, // colours 16..255 (0..15 vary too much between terminals to be matched)
    Direct,     // 24-bit colour numbers 0xRRGGBB
};

// A perceptual distance between two colours (weighted by the mean red), cheap and monotone.
int ColourDistance(Rgb a, Rgb b);

// The reference value of palette entry 0..255 (the common defaults; 0..15 as the basic ones).
Rgb PaletteRgb(int index);

int Nearest256(Rgb colour);    // 16..255
int NearestBasic8(Rgb colour); // 0..7
// 0xRRGGBB, kept at or above 8, since direct-colour terminals read 0..7 as the basic colours.
int DirectColour(Rgb colour);

struct ColourNumbers {
    int fg = -1; // -1: no colour (Mono)
    int bg = -1;
    friend bool operator==(const ColourNumbers&, const ColourNumbers&) = default;
};

// The terminal's colour numbers for a cell. Where two different colours would fall on the same
// entry, the text takes black or white, whichever contrasts with the background, so that it
// stays readable.
ColourNumbers MapColours(ColourDepth depth, Rgb fg, Rgb bg);

// Without colours, light text on a dark background (a selection, a highlight) is shown in
// reverse video, so that it still stands apart from dark text on a light page.
bool MonoReverse(Rgb fg, Rgb bg);

// With 8 colours or none a mid grey text (a disabled control's) falls on the same colour as
// black or white text; it is then shown faint so that it still looks different.
bool FaintGrey(ColourDepth depth, Rgb fg, Rgb bg);

} // namespace platform
