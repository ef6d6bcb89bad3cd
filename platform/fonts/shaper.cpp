#include "platform/fonts/shaper.h"

#include "platform/fonts/text_runs.h"

#include <algorithm>
#include <utility>

namespace platform {

namespace {

// A shaped run before it is placed on the line.
struct ShapedRun {
    std::vector<PlacedGlyph> glyphs; // x from the run's own start
    double advance = 0;
    enum class Direction : uint8_t { Left, Right, Neutral } direction = Direction::Left;
};

// Spaces, punctuation and symbols take the direction of their neighbours.
bool IsNeutral(std::u32string_view text) {
    hb_unicode_funcs_t* unicode = hb_unicode_funcs_get_default();
    for (char32_t ch : text) {
        const hb_script_t script = hb_unicode_script(unicode, ch);
        if (script != HB_SCRIPT_COMMON && script != HB_SCRIPT_INHERITED)
            return false;
        if (ch >= U'0' && ch <= U'9')
            return false; // digits stay left to right
    }
    return true;
}

// The runs in the order they show, from the left (a line's direction is its first strong
// run's; a neutral between runs of one direction takes it, otherwise the line's; a line reads
// its runs of the other direction in their own order).
std::vector<size_t> VisualOrder(std::vector<ShapedRun>& runs) {
    using Direction = ShapedRun::Direction;
    Direction line = Direction::Left;
    for (const ShapedRun& run : runs)
        if (run.direction != Direction::Neutral) {
            line = run.direction;
            break;
        }
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].direction != Direction::Neutral)
            continue;
        size_t next = i;
        while (next < runs.size() && runs[next].direction == Direction::Neutral)
            ++next;
        const Direction before = i > 0 ? runs[i - 1].direction : line;
        const Direction after = next < runs.size() ? runs[next].direction : line;
        for (size_t n = i; n < next; ++n)
            runs[n].direction = before == after ? before : line;
        i = next - 1;
    }
    std::vector<size_t> order(runs.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    if (line == Direction::Right)
        std::reverse(order.begin(), order.end());
    // Each stretch of runs against the line's direction is turned back to its own order.
    for (size_t i = 0; i < order.size();) {
        if (runs[order[i]].direction == line) {
            ++i;
            continue;
        }
        size_t end = i;
        while (end < order.size() && runs[order[end]].direction != line)
            ++end;
        std::reverse(order.begin() + static_cast<ptrdiff_t>(i),
                     order.begin() + static_cast<ptrdiff_t>(end));
        i = end;
    }
    return order;
}

} // namespace

ShapedText Shaper::Shape(std::u32string_view text, double pixelSize, bool bold) {
    hb_buffer_t* buffer = buffer_.get();
    static_assert(sizeof(char32_t) == sizeof(uint32_t));
    const auto* codepoints = reinterpret_cast<const uint32_t*>(text.data());
    std::vector<ShapedRun> runs;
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
        ShapedRun shaped;
        if (IsNeutral(text.substr(run.start, run.length)))
            shaped.direction = ShapedRun::Direction::Neutral;
        else if (hb_buffer_get_direction(buffer) == HB_DIRECTION_RTL)
            shaped.direction = ShapedRun::Direction::Right;
        unsigned count = 0;
        const hb_glyph_info_t* infos = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* positions = hb_buffer_get_glyph_positions(buffer, &count);
        const double unit = face->BitmapScale() / 64.0;
        for (unsigned i = 0; i < count; ++i) {
            shaped.glyphs.push_back(PlacedGlyph{face, infos[i].codepoint,
                                                shaped.advance + positions[i].x_offset * unit,
                                                -positions[i].y_offset * unit, infos[i].cluster});
            shaped.advance += positions[i].x_advance * unit;
            if (positions[i].x_advance != 0)
                shaped.advance += face->EmboldenAdvance();
        }
        runs.push_back(std::move(shaped));
    }
    ShapedText line;
    for (const size_t index : VisualOrder(runs)) {
        for (PlacedGlyph glyph : runs[index].glyphs) {
            glyph.x += line.advance;
            line.glyphs.push_back(glyph);
        }
        line.advance += runs[index].advance;
    }
    return line;
}

} // namespace platform
