/*
 * Reduces RGB colours to the colour numbers of a terminal with a given depth. MapColours picks the
 * search for the depth and then repairs pairs that have become equal; MonoReverse and FaintGrey
 * choose attributes that keep text distinct where colours are few or absent.
 */
#include "platform/frontends/terminal/colour_map.h"

#include <algorithm>

namespace platform {

namespace {

constexpr uint8_t CubeLevels[6] = {0, 95, 135, 175, 215, 255};

constexpr Rgb BasicColours[16] = {
    {0, 0, 0},     {205, 0, 0},     {0, 205, 0},     {205, 205, 0},   {0, 0, 238}, {205, 0, 205},
    {0, 205, 205}, {229, 229, 229}, {127, 127, 127}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
    {92, 92, 255}, {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
};

int NearestCubeLevel(int value) {
    int best = 0;
    for (int i = 1; i < 6; ++i) {
        int d = value - CubeLevels[i];
        int bestD = value - CubeLevels[best];
        // The strict comparison leaves a tie with the lower level: 115 is 20 away from both 95 and
        // 135 and takes 95.
        if (d * d < bestD * bestD)
            best = i;
    }
    return best;
}

// Relative brightness in 0..255 (integer weights of the usual luma formula).
int Brightness(Rgb c) {
    return (c.r * 299 + c.g * 587 + c.b * 114) / 1000;
}

} // namespace

int ColourDistance(Rgb a, Rgb b) {
    int rmean = (a.r + b.r) / 2;
    int dr = a.r - b.r;
    int dg = a.g - b.g;
    int db = a.b - b.b;
    // Red weighs from 2 to about 3 as the mean red rises, blue the other way round, and green 4.
    // The products stay below 50 million, well within an int.
    return (((512 + rmean) * dr * dr) >> 8) + 4 * dg * dg + (((767 - rmean) * db * db) >> 8);
}

Rgb PaletteRgb(int index) {
    if (index < 0 || index > 255)
        return {};
    if (index < 16)
        return BasicColours[index];
    if (index < 232) {
        // The offset is a three-digit number in base 6, red first: 196 gives 180, digits 5, 0, 0,
        // which is {255, 0, 0}.
        int i = index - 16;
        return {CubeLevels[i / 36], CubeLevels[(i / 6) % 6], CubeLevels[i % 6]};
    }
    // The ramp runs from 8 at index 232 to 238 at 255, so pure black and white come from the cube.
    uint8_t level = static_cast<uint8_t>(8 + 10 * (index - 232));
    return {level, level, level};
}

int Nearest256(Rgb colour) {
    // The nearest cube entry per channel is the cube's best candidate; the grey ramp is
    // searched whole, since it is short.
    int cube = 16 + 36 * NearestCubeLevel(colour.r) + 6 * NearestCubeLevel(colour.g) +
               NearestCubeLevel(colour.b);
    int best = cube;
    int bestDistance = ColourDistance(colour, PaletteRgb(cube));
    for (int index = 232; index < 256; ++index) {
        int d = ColourDistance(colour, PaletteRgb(index));
        // The cube entry wins a tie. For {128, 128, 128} the cube offers 102 (level 135), but grey
        // 244 matches exactly and replaces it.
        if (d < bestDistance) {
            best = index;
            bestDistance = d;
        }
    }
    return best;
}

int NearestBasic8(Rgb colour) {
    // Greys go to black or white: by distance alone a mid grey lands on a pale hue (cyan).
    int high = std::max({colour.r, colour.g, colour.b});
    int low = std::min({colour.r, colour.g, colour.b});
    if (high - low < 48)
        return Brightness(colour) >= 128 ? 7 : 0;
    int best = 0;
    int bestDistance = ColourDistance(colour, BasicColours[0]);
    for (int index = 1; index < 8; ++index) {
        int d = ColourDistance(colour, BasicColours[index]);
        if (d < bestDistance) {
            best = index;
            bestDistance = d;
        }
    }
    return best;
}

int DirectColour(Rgb colour) {
    int value = (colour.r << 16) | (colour.g << 8) | colour.b;
    // Black becomes 0x010101, as do the blues 1 to 7.
    return value < 8 ? 0x010101 : value;
}

bool MonoReverse(Rgb fg, Rgb bg) {
    return Brightness(bg) < Brightness(fg);
}

bool FaintGrey(ColourDepth depth, Rgb fg, Rgb bg) {
    if (depth != ColourDepth::Basic8 && depth != ColourDepth::Mono)
        return false;
    const int high = std::max({fg.r, fg.g, fg.b});
    const int low = std::min({fg.r, fg.g, fg.b});
    const int brightness = Brightness(fg);
    // The band lies around the 128 at which NearestBasic8 splits greys into black and white.
    return fg != bg && high - low < 48 && brightness >= 96 && brightness < 192;
}

ColourNumbers MapColours(ColourDepth depth, Rgb fg, Rgb bg) {
    switch (depth) {
    case ColourDepth::Mono:
        return {};
    case ColourDepth::Direct:
        return {DirectColour(fg), DirectColour(bg)};
    case ColourDepth::Palette256: {
        ColourNumbers n{Nearest256(fg), Nearest256(bg)};
        // Greys 128 and 129 both map to 244, whose brightness is 128, so the text becomes 16, the
        // cube's black; on a darker entry it would be 231, its white. Equal input colours are left
        // equal.
        if (n.fg == n.bg && fg != bg)
            n.fg = Brightness(PaletteRgb(n.bg)) >= 128 ? 16 : 231;
        return n;
    }
    case ColourDepth::Basic8: {
        ColourNumbers n{NearestBasic8(fg), NearestBasic8(bg)};
        if (n.fg == n.bg && fg != bg)
            n.fg = Brightness(PaletteRgb(n.bg)) >= 128 ? 0 : 7;
        return n;
    }
    }
    return {};
}

} // namespace platform
