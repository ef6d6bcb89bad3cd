#pragma once
// FreeType faces opened at a pixel size, each with its HarfBuzz font, kept for reuse. A face
// with only bitmap strikes (colour emoji) is opened at its nearest strike and scaled.

#include "platform/fonts/font_catalog.h"
#include "platform/fonts/font_handles.h"
#include "platform/render/text_engine.h"

#include <cstdint>
#include <map>
#include <memory>
#include <utility>

namespace platform {

class SizedFace {
public:
    // pixelSize: the em in surface pixels. False when FreeType cannot open the file.
    bool Open(FT_Library library, const FontFile& file, double pixelSize, uint32_t serial);

    FT_Face Face() const { return face_.get(); }
    hb_font_t* Shaper() const { return font_.get(); }
    // Surface pixels per pixel of the face's own size: 1 for outlines, less for a large strike.
    double BitmapScale() const { return bitmapScale_; }
    // What emboldening adds to each advance, in surface pixels.
    double EmboldenAdvance() const { return embolden_ ? emboldenAdvance_ : 0.0; }
    bool Embolden() const { return embolden_; }
    bool Colour() const { return colour_; }
    uint32_t Serial() const { return serial_; }
    FontMetrics Metrics() const;

private:
    FtFace face_;
    HbFont font_;
    double pixelSize_ = 0;
    double bitmapScale_ = 1.0;
    double emboldenAdvance_ = 0;
    bool embolden_ = false;
    bool colour_ = false;
    uint32_t serial_ = 0;
};

class FaceCache {
public:
    // False when FreeType does not start.
    bool Init();
    // Null when the font's file cannot be opened.
    SizedFace* Get(const FontCatalog& catalog, int font, double pixelSize);
    size_t Size() const { return faces_.size(); }
    void Clear() { faces_.clear(); }

private:
    // Faces go before the library that made them.
    FtLibrary library_;
    std::map<std::pair<int, long>, std::unique_ptr<SizedFace>> faces_; // (font, size in 1/64)
    uint32_t nextSerial_ = 1;
};

} // namespace platform
