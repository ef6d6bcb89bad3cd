/*
 * Hands out keys greedily in two rounds over the captions, with one list of taken keys shared by
 * both, so no key goes to two captions.
 */
#include "platform/shell/button_letters.h"

#include <algorithm>

namespace platform {

char16_t ShortcutKey(char32_t ch) {
    if (ch >= U'a' && ch <= U'z')
        return static_cast<char16_t>(ch - U'a' + U'A');
    if ((ch >= U'A' && ch <= U'Z') || (ch >= U'0' && ch <= U'9'))
        return static_cast<char16_t>(ch);
    return 0;
}

std::vector<int> ChooseShortcutLetters(std::span<const std::u16string> captions) {
    std::vector<int> chosen(captions.size(), -1);
    std::vector<char16_t> taken;
    auto free = [&](char16_t key) {
        return key != 0 && std::find(taken.begin(), taken.end(), key) == taken.end();
    };
    // Pass 0 takes word starts only; pass 1 any character left.
    for (int pass = 0; pass < 2; ++pass) {
        // Every caption gets its try at word starts before inner letters are used: Save, Send,
        // Edit give S, N, E, because Edit takes E before Send looks inside.
        for (size_t b = 0; b < captions.size(); ++b) {
            if (chosen[b] >= 0)
                continue;
            const std::u16string& caption = captions[b];
            for (size_t i = 0; i < caption.size(); ++i) {
                // Whatever cannot be a shortcut separates words, so the character after a space, a
                // hyphen or an accented letter is a word start.
                const bool wordStart = i == 0 || ShortcutKey(caption[i - 1]) == 0;
                if (pass == 0 && !wordStart)
                    continue;
                const char16_t key = ShortcutKey(caption[i]);
                if (free(key)) {
                    chosen[b] = static_cast<int>(i);
                    taken.push_back(key);
                    break;
                }
            }
        }
    }
    return chosen;
}

} // namespace platform
