/*
 * Opens font files at a requested pixel size and keeps the results, failures included, under font
 * and size. SizedFace sets the FreeType size first and then builds the HarfBuzz font from it,
 * while FaceCache owns the library and the faces. Init must succeed before Get is used.
 */
#include "platform/fonts/face_cache.h"

#include <hb-ft.h>

#include <algorithm>
#include <cmath>

namespace platform {

bool SizedFace::Open(FT_Library library, const FontFile& file, double pixelSize, uint32_t serial) {
    FT_Face face = nullptr;
    if (FT_New_Face(library, file.path.c_str(), file.index, &face) != 0)
        return false;
    face_.reset(face);
    pixelSize_ = pixelSize;
    serial_ = serial;
    embolden_ = file.embolden;
    colour_ = FT_HAS_COLOR(face);
    if (FT_IS_SCALABLE(face)) {
        // FreeType counts sizes in 1/64 units, and at 72 dpi a point is a pixel: 12.5 pixels
        // become 800. The minimum of 1 keeps tiny sizes from rounding to zero.
        const FT_F26Dot6 size = std::max<FT_F26Dot6>(1, std::lround(pixelSize * 64));
        if (FT_Set_Char_Size(face, 0, size, 72, 72) != 0)
            return false;
    } else if (face->num_fixed_sizes > 0) {
        // The smallest strike at least as large as asked for, else the largest: shrinking
        // keeps detail.
        int best = 0;
        for (int i = 1; i < face->num_fixed_sizes; ++i) {
            const double size = face->available_sizes[i].y_ppem / 64.0;
            const double bestSize = face->available_sizes[best].y_ppem / 64.0;
            const bool fits = size >= pixelSize, bestFits = bestSize >= pixelSize;
            // With strikes of 20, 64, 109 and 136 and 80 asked for, best moves from 20 to 64 to
            // 109 and stays there; bitmapScale_ is then 80 / 109, about 0.73.
            if ((fits && (!bestFits || size < bestSize)) || (!fits && !bestFits && size > bestSize))
                best = i;
        }
        if (FT_Select_Size(face, best) != 0)
            return false;
        const double strike = face->available_sizes[best].y_ppem / 64.0;
        if (strike > 0)
            bitmapScale_ = pixelSize / strike;
    } else {
        return false;
    }
    // What FT_GlyphSlot_Embolden adds to an advance: a 24th of the em.
    emboldenAdvance_ = pixelSize / 24.0;
    // The HarfBuzz font takes its own reference to the face and reads its scale now, so the size
    // must already be set.
    font_.reset(hb_ft_font_create_referenced(face));
    if (!font_)
        return false;
    // Shaping without hinting gives fractional advances that scale with the size.
    hb_ft_font_set_load_flags(font_.get(),
                              FT_LOAD_DEFAULT | FT_LOAD_NO_HINTING | (colour_ ? FT_LOAD_COLOR : 0));
    return true;
}

FontMetrics SizedFace::Metrics() const {
    const FT_Face face = face_.get();
    FontMetrics metrics;
    if (FT_IS_SCALABLE(face) && face->units_per_EM > 0) {
        const double perUnit = pixelSize_ / face->units_per_EM;
        metrics.ascent = static_cast<float>(face->ascender * perUnit);
        // FreeType's descender is negative below the baseline; the sign is turned so that descent
        // is a positive distance.
        metrics.descent = static_cast<float>(-face->descender * perUnit);
        metrics.lineHeight = static_cast<float>(face->height * perUnit);
    } else {
        metrics.ascent = static_cast<float>(face->size->metrics.ascender / 64.0 * bitmapScale_);
        metrics.descent = static_cast<float>(-face->size->metrics.descender / 64.0 * bitmapScale_);
        metrics.lineHeight = static_cast<float>(face->size->metrics.height / 64.0 * bitmapScale_);
    }
    return metrics;
}

bool FaceCache::Init() {
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return false;
    library_.reset(library);
    return true;
}

SizedFace* FaceCache::Get(const FontCatalog& catalog, int font, double pixelSize) {
    // Sizes that round to the same 1/64 pixel share one face, opened at whichever came first:
    // 12.001 finds the face made for 12.
    const std::pair<int, long> key{font, std::lround(pixelSize * 64)};
    auto found = faces_.find(key);
    if (found == faces_.end()) {
        auto face = std::make_unique<SizedFace>();
        // The serial is used up even when opening fails, and Clear does not reset the counter, so
        // a reopened face gets a new number.
        if (!face->Open(library_.get(), catalog.File(font), pixelSize, nextSerial_++))
            face.reset();
        // A file that cannot be opened is remembered as such, not tried again for every run.
        found = faces_.emplace(key, std::move(face)).first;
    }
    // The map owns the face, so the pointer is valid until Clear or the cache's end.
    return found->second.get();
}

} // namespace platform
