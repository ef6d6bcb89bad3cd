/*
 * Wraps C library objects in unique_ptr types whose deleter calls the matching release function.
 * FT_Done_FreeType also frees the faces of its library, so an FtFace must be destroyed before the
 * FtLibrary it came from.
 */
#pragma once
// Owners for FreeType, HarfBuzz and fontconfig objects, each released by its library's own call.

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include <hb.h>

#include <memory>

namespace platform {

// The release function is a template argument, so the deleter stores nothing and needs no
// constructor argument.
template <auto Release>
struct ReleaseWith {
    template <class T>
    void operator()(T* object) const {
        if (object)
            Release(object);
    }
};

using FtLibrary = std::unique_ptr<FT_LibraryRec_, ReleaseWith<FT_Done_FreeType>>;
using FtFace = std::unique_ptr<FT_FaceRec_, ReleaseWith<FT_Done_Face>>;
using HbFont = std::unique_ptr<hb_font_t, ReleaseWith<hb_font_destroy>>;
using HbBuffer = std::unique_ptr<hb_buffer_t, ReleaseWith<hb_buffer_destroy>>;
using FcPatternOwner = std::unique_ptr<FcPattern, ReleaseWith<FcPatternDestroy>>;
using FcFontSetOwner = std::unique_ptr<FcFontSet, ReleaseWith<FcFontSetDestroy>>;
using FcCharSetOwner = std::unique_ptr<FcCharSet, ReleaseWith<FcCharSetDestroy>>;

} // namespace platform
