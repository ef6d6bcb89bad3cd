#include "platform/fonts/shaper.h"

#include "platform/fonts/text_runs.h"

namespace platform {

ShapedText Shaper::Shape(std::u32string_view text, double pixelSize, bool bold) {
    ShapedText shaped;
    hb_buffer_t* buffer = buffer_.get();
    static_assert(sizeof(char32_t) == sizeof(uint32_t));
    const auto* codepoints = reinterpret_cast<const uint32_t*>(text.data());
    for (const TextRun& run : SplitRuns(text, bold, catalog_)) {
        const SizedFace* face = faces_.Get(catalog_, run.font, pixelSize);
        if (!face)
            face = faces_.Get(catalog_, catalog_.Primary(bold), pixelSize);
        if (!face)
            continue;
        hb_buffer_clear_contents(buffer);
        // The whole text as context, so letters join across a run's edge.
        hb_buffer_add_utf32(buffer, codepoints, static_cast<int>(text.size()),
                            static_cast<unsigned>(run.start), static_cast<int>(run.length));
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(face->Shaper(), buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        const double unit = face->BitmapScale() / 64.0;
        for (unsigned i = 0; i < count; ++i) {
            shaped.glyphs.push_back(PlacedGlyph{face, infos[i].codepoint,
                                                shaped.advance + positions[i].x_offset * unit,
                                                -positions[i].y_offset * unit});
            shaped.advance += positions[i].x_advance * unit;
            if (positions[i].x_advance != 0)
                shaped.advance += face->EmboldenAdvance();
        }
    }
    return shaped;
}

} // namespace platform
