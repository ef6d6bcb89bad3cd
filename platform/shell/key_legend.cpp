/*
 * Collects the entries that apply, then joins and measures them again after each removal from the
 * front until the line fits.
 */
#include "platform/shell/key_legend.h"

#include <vector>

namespace platform {

std::u16string KeyLegend(const LegendContext& context, int width) {
    struct Entry {
        const char16_t* text;
        bool shown;
    };
    // In the order shown; the first ones are dropped first when the row is short.
    const Entry entries[] = {
        {u"Tab:next", true},
        {u"Enter:press", true},
        {u"letter:button", context.letters},
        {u"F1:help", true},
        {u"Esc:cancel", context.cancel},
        {u"F10:menu", context.menu},
        {u"F2:ok", context.done},
    };
    std::vector<std::u16string> kept;
    for (const Entry& e : entries)
        if (e.shown)
            kept.emplace_back(e.text);
    for (;;) {
        std::u16string line;
        for (const std::u16string& part : kept) {
            if (!line.empty())
                line += u"  ";
            line += part;
        }
        // The texts are ASCII, so code units count as cells. With no flags set the full line takes
        // 30; at width 25 Tab:next goes, leaving 20. Width 0 gives an empty line.
        if (static_cast<int>(line.size()) <= width)
            return line;
        kept.erase(kept.begin());
    }
}

} // namespace platform
