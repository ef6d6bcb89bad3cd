#include "platform/fonts/font_catalog.h"

namespace platform {

namespace {

constexpr char32_t ColourKey = 0x80000000u;

bool InitFontconfig() {
    // Fontconfig's own default configuration is process-wide; load it once.
    static const bool ready = FcInit() == FcTrue;
    return ready;
}

std::string StringOf(FcPattern* pattern, const char* object) {
    FcChar8* value = nullptr;
    if (FcPatternGetString(pattern, object, 0, &value) != FcResultMatch || !value)
        return {};
    return reinterpret_cast<const char*>(value);
}

} // namespace

bool FontCatalog::Load() {
    if (!InitFontconfig())
        return false;
    return LoadChain(false) && LoadChain(true);
}

bool FontCatalog::LoadChain(bool bold) {
    // The screens were laid out for a narrow 8-point face: a face with the common desktop sans
    // metrics keeps their labels whole where it is installed; otherwise the desktop's own.
    FcPatternOwner pattern{
        FcNameParse(reinterpret_cast<const FcChar8*>("Liberation Sans,Arimo,sans-serif"))};
    if (!pattern)
        return false;
    FcPatternAddInteger(pattern.get(), FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Trimmed: a font that adds no characters to those before it is left out.
    FcFontSetOwner sorted{FcFontSort(nullptr, pattern.get(), FcTrue, nullptr, &result)};
    if (!sorted)
        return false;
    std::vector<int>& chain = chains_[bold ? 1 : 0];
    for (int i = 0; i < sorted->nfont; ++i) {
        FcPatternOwner font{FcFontRenderPrepare(nullptr, pattern.get(), sorted->fonts[i])};
        if (!font)
            continue;
        FontFile file;
        file.path = StringOf(font.get(), FC_FILE);
        FcCharSet* charset = nullptr;
        if (file.path.empty() ||
            FcPatternGetCharSet(font.get(), FC_CHARSET, 0, &charset) != FcResultMatch)
            continue;
        FcPatternGetInteger(font.get(), FC_INDEX, 0, &file.index);
        file.family = StringOf(font.get(), FC_FAMILY);
        FcBool colour = FcFalse;
        FcPatternGetBool(font.get(), FC_COLOR, 0, &colour);
        file.colour = colour == FcTrue;
        // The face's own weight: the prepared pattern may already say bold for a face that
        // fontconfig means to embolden.
        int weight = FC_WEIGHT_REGULAR;
        FcPatternGetInteger(sorted->fonts[i], FC_WEIGHT, 0, &weight);
        FcBool synthetic = FcFalse;
        FcPatternGetBool(font.get(), FC_EMBOLDEN, 0, &synthetic);
        file.embolden =
            bold && !file.colour && (weight < FC_WEIGHT_DEMIBOLD || synthetic == FcTrue);
        int id = -1;
        for (size_t f = 0; f < files_.size(); ++f)
            if (files_[f].path == file.path && files_[f].index == file.index &&
                files_[f].embolden == file.embolden)
                id = static_cast<int>(f);
        if (id < 0) {
            file.charset.reset(FcCharSetCopy(charset));
            id = static_cast<int>(files_.size());
            files_.push_back(std::move(file));
        }
        chain.push_back(id);
    }
    return !chain.empty();
}

bool FontCatalog::Has(int font, char32_t ch) const {
    const FcCharSet* charset = File(font).charset.get();
    return charset && FcCharSetHasChar(charset, ch) == FcTrue;
}

int FontCatalog::Choose(char32_t ch, bool bold, bool preferColour) const {
    const std::vector<int>& chain = chains_[bold ? 1 : 0];
    if (preferColour) {
        for (int font : chain)
            if (File(font).colour && Has(font, ch))
                return font;
    }
    for (int font : chain)
        if (Has(font, ch))
            return font;
    return chain.front();
}

int FontCatalog::FontFor(char32_t ch, bool bold, bool preferColour) {
    const char32_t key = preferColour ? (ch | ColourKey) : ch;
    std::unordered_map<char32_t, int>& choices = choices_[bold ? 1 : 0];
    const auto found = choices.find(key);
    if (found != choices.end())
        return found->second;
    const int font = Choose(ch, bold, preferColour);
    choices.emplace(key, font);
    return font;
}

} // namespace platform
