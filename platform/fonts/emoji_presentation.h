#pragma once
// Characters shown as colour emoji by default, even when a text font earlier in the chain has
// a plain glyph for them (a smiley in a Latin font).

namespace platform {

bool HasEmojiPresentation(char32_t ch);

} // namespace platform
