/*
 * Builds the one-row key legend as plain text from what the caller knows about the focus, the
 * active window and the menu. An open menu swaps the whole set of entries for the menu's own keys.
 * The entries that apply are joined with two spaces and dropped from the front until the row fits.
 */
#include "platform/deviceshell/key_legend.h"

#include "platform/gdi/cell_drawing.h"

#include <vector>

namespace platform {

namespace {

std::u16string EnterText(EnterMeaning meaning) {
    switch (meaning) {
    case EnterMeaning::Ok:
        return u"Enter:ok";
    case EnterMeaning::Press:
        return u"Enter:press";
    case EnterMeaning::NewLine:
        return u"Enter:new line";
    case EnterMeaning::Choose:
        return u"Enter:open";
    }
    return u"";
}

} // namespace

std::u16string KeyLegend(const LegendContext& context, int width) {
    struct Entry {
        std::u16string text;
        bool shown;
    };
    // In the order shown; the first ones are dropped first when the row is short.
    std::vector<Entry> entries;
    if (context.menuOpen) {
        entries = {
            {u"\u2190\u2192:menu", true},
            {u"\u2191\u2193:item", true},
            {u"Enter:choose", true},
            {u"Esc:close", true},
        };
    } else {
        entries = {
            {u"Tab:next", context.tab},
            {EnterText(context.enter), true},
            {u"letter:button", context.letters},
            {context.windowKeys, !context.windowKeys.empty()},
            {u"F1:help", true},
            {u"Esc:" + context.escWord, context.cancel},
            {u"F10:menu", context.menu},
            {u"F2:" + context.doneWord, context.done},
        };
    }
    std::vector<std::u16string> kept;
    for (const Entry& e : entries)
        if (e.shown)
            kept.push_back(e.text);
    // The line is built and measured afresh after each drop, since the gap goes with the entry.
    // With one unit per character, "Tab:next  Enter:ok  F1:help" takes 27; at a width of 20
    // Tab:next goes and 17 remain.
    for (;;) {
        std::u16string line;
        for (const std::u16string& part : kept) {
            if (!line.empty())
                line += u"  ";
            line += part;
        }
        if (TextWidthUnits(line) <= width)
            return line;
        kept.erase(kept.begin());
    }
}

} // namespace platform
