/*
 * Keeps shaped texts in a hash map under a single string packed from text, size and weight. Find
 * and Add both build it in one reused buffer.
 */
#include "platform/fonts/shaped_text_cache.h"

#include <cmath>

namespace platform {

namespace {

// Enough for several screens of different texts; past it the cache starts again.
constexpr size_t MaxTexts = 2048;

} // namespace

const std::u32string& ShapedTextCache::KeyOf(std::u32string_view text, double pixelSize,
                                             bool bold) {
    key_.assign(text);
    // Sizes that round to the same 1/64 share an entry: 12.5 and 12.505 both give 800.
    key_.push_back(static_cast<char32_t>(std::lround(pixelSize * 64)));
    key_.push_back(bold ? 1 : 0);
    return key_;
}

const ShapedText* ShapedTextCache::Find(std::u32string_view text, double pixelSize, bool bold) {
    const auto found = texts_.find(KeyOf(text, pixelSize, bold));
    return found == texts_.end() ? nullptr : &found->second;
}

const ShapedText& ShapedTextCache::Add(std::u32string_view text, double pixelSize, bool bold,
                                       ShapedText shaped) {
    // Emptied before the insertion, so the returned reference stays valid.
    if (texts_.size() >= MaxTexts)
        texts_.clear();
    return texts_.insert_or_assign(KeyOf(text, pixelSize, bold), std::move(shaped)).first->second;
}

} // namespace platform
