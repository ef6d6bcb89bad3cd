#pragma once
// The fonts text may use: fontconfig's sorted fallback chain for the sans-serif face (regular
// and bold), and for every character the first font of the chain that has it, remembered.

#include "platform/fonts/font_handles.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

struct FontFile {
    std::string path;
    int index = 0; // the face inside a collection file
    std::string family;
    bool embolden = false; // bold was asked for and the face has no bold weight
    bool colour = false;   // colour glyphs (emoji)
    FcCharSetOwner charset;
};

class FontCatalog {
public:
    // False when fontconfig finds no font at all.
    bool Load();

    // The font of the face itself, used for characters no font has (its missing-glyph box).
    int Primary(bool bold) const { return chains_[bold ? 1 : 0].front(); }
    // The first font of the chain that has ch; preferColour asks for a colour font first (an
    // emoji presentation was asked for). Primary when no font has ch.
    int FontFor(char32_t ch, bool bold, bool preferColour);
    bool Has(int font, char32_t ch) const;
    const FontFile& File(int font) const { return files_[static_cast<size_t>(font)]; }
    int Count() const { return static_cast<int>(files_.size()); }

private:
    bool LoadChain(bool bold);
    int Choose(char32_t ch, bool bold, bool preferColour) const;

    std::vector<FontFile> files_;
    std::vector<int> chains_[2];
    // Key: the character, with bit 31 set for a colour preference.
    std::unordered_map<char32_t, int> choices_[2];
};

} // namespace platform
