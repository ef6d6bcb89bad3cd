#include "platform/fonts/text_runs.h"

#include "platform/fonts/emoji_presentation.h"

namespace platform {

namespace {

constexpr char32_t ZeroWidthJoiner = 0x200D;
constexpr char32_t TextPresentation = 0xFE0E;
constexpr char32_t EmojiPresentation = 0xFE0F;

bool IsRegionalIndicator(char32_t ch) {
    return ch >= 0x1F1E6 && ch <= 0x1F1FF;
}
bool IsSkinTone(char32_t ch) {
    return ch >= 0x1F3FB && ch <= 0x1F3FF;
}

bool IsMarkOrFormat(char32_t ch) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), ch)) {
    case HB_UNICODE_GENERAL_CATEGORY_NON_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_SPACING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_ENCLOSING_MARK:
    case HB_UNICODE_GENERAL_CATEGORY_FORMAT:
        return true;
    default:
        return false;
    }
}

// Whether text[i] belongs to the character before it: a mark, a joiner or selector, a skin
// tone, what follows a joiner, the second half of a flag.
bool JoinsPrevious(std::u32string_view text, size_t i) {
    if (i == 0)
        return false;
    const char32_t ch = text[i];
    if (IsMarkOrFormat(ch) || IsSkinTone(ch) || text[i - 1] == ZeroWidthJoiner)
        return true;
    if (IsRegionalIndicator(ch)) {
        size_t before = 0;
        while (before < i && IsRegionalIndicator(text[i - 1 - before]))
            ++before;
        return before % 2 == 1;
    }
    return false;
}

// Characters that HarfBuzz hides when the font lacks them, so they never need a font.
bool IsInvisibleFormat(char32_t ch) {
    return ch == ZeroWidthJoiner || ch == 0x200C || (ch >= 0xFE00 && ch <= 0xFE0F) ||
           (ch >= 0xE0020 && ch <= 0xE007F) || (ch >= 0xE0100 && ch <= 0xE01EF);
}

// An emoji by default or by its selector, unless a text selector follows.
bool WantsColour(std::u32string_view text, size_t i) {
    const char32_t next = i + 1 < text.size() ? text[i + 1] : 0;
    if (next == TextPresentation)
        return false;
    return next == EmojiPresentation || IsSkinTone(next) || HasEmojiPresentation(text[i]);
}

// A script that decides shaping; common and inherited characters go with their neighbours.
hb_script_t RealScript(char32_t ch) {
    const hb_script_t script = hb_unicode_script(hb_unicode_funcs_get_default(), ch);
    if (script == HB_SCRIPT_COMMON || script == HB_SCRIPT_INHERITED || script == HB_SCRIPT_UNKNOWN)
        return HB_SCRIPT_INVALID;
    return script;
}

bool IsRightToLeft(hb_script_t script) {
    return script != HB_SCRIPT_INVALID &&
           hb_script_get_horizontal_direction(script) == HB_DIRECTION_RTL;
}

// Characters that take the line's direction next to a right-to-left run.
bool IsNeutral(char32_t ch) {
    switch (hb_unicode_general_category(hb_unicode_funcs_get_default(), ch)) {
    case HB_UNICODE_GENERAL_CATEGORY_SPACE_SEPARATOR:
    case HB_UNICODE_GENERAL_CATEGORY_CONNECT_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_DASH_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_CLOSE_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_FINAL_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_INITIAL_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_OTHER_PUNCTUATION:
    case HB_UNICODE_GENERAL_CATEGORY_OPEN_PUNCTUATION:
        return true;
    default:
        return false;
    }
}

} // namespace

std::vector<TextRun> SplitRuns(std::u32string_view text, bool bold, FontCatalog& catalog) {
    std::vector<TextRun> runs;
    hb_script_t runScript = HB_SCRIPT_INVALID;
    // Spaces and punctuation at the end of a right-to-left run sit on the line's own
    // (left-to-right) side of it, not inside it: they get a run of their own.
    const auto endRun = [&] {
        if (runs.empty() || !IsRightToLeft(runScript))
            return;
        TextRun& last = runs.back();
        size_t neutral = 0;
        while (neutral < last.length && IsNeutral(text[last.start + last.length - 1 - neutral]))
            ++neutral;
        if (neutral == 0 || neutral == last.length)
            return;
        last.length -= neutral;
        runs.push_back(TextRun{last.start + last.length, neutral, last.font});
    };
    for (size_t i = 0; i < text.size(); ++i) {
        const char32_t ch = text[i];
        int font = 0;
        bool sameCharacter = false;
        if (!runs.empty() && JoinsPrevious(text, i) &&
            (IsInvisibleFormat(ch) || catalog.Has(runs.back().font, ch))) {
            font = runs.back().font;
            sameCharacter = true;
        } else {
            font = catalog.FontFor(ch, bold, WantsColour(text, i));
        }
        const hb_script_t script = sameCharacter ? HB_SCRIPT_INVALID : RealScript(ch);
        const bool scriptChanges =
            script != HB_SCRIPT_INVALID && runScript != HB_SCRIPT_INVALID && script != runScript;
        // Neutrals before the first right-to-left letter stay on the left, outside its run.
        const bool rightToLeftStarts =
            !runs.empty() && runScript == HB_SCRIPT_INVALID && IsRightToLeft(script);
        if (runs.empty() || runs.back().font != font || scriptChanges || rightToLeftStarts) {
            endRun();
            runs.push_back(TextRun{i, 1, font});
            runScript = script;
        } else {
            ++runs.back().length;
            if (runScript == HB_SCRIPT_INVALID)
                runScript = script;
        }
    }
    endRun();
    return runs;
}

} // namespace platform
