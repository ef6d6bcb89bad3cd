#pragma once
// Shaped texts by text, size and weight, so that a redraw of the same screen shapes nothing.

#include "platform/fonts/shaper.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace platform {

class ShapedTextCache {
public:
    // Null when not known. The pointer holds until the next Add or Clear.
    const ShapedText* Find(std::u32string_view text, double pixelSize, bool bold);
    const ShapedText& Add(std::u32string_view text, double pixelSize, bool bold, ShapedText shaped);
    void Clear() { texts_.clear(); }

private:
    // The text followed by the size in 1/64 pixel and the weight.
    const std::u32string& KeyOf(std::u32string_view text, double pixelSize, bool bold);

    std::unordered_map<std::u32string, ShapedText> texts_;
    std::u32string key_; // reused, so a lookup allocates nothing
};

} // namespace platform
