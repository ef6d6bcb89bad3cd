/*
 * Turns a tmux pane captured with its escapes into a map of looks, and compares that map with a
 * stored text. The escapes are replayed into one current look, and each character is then written
 * as the letter of the look in force. A check captures again and again until the map equals the
 * golden or time runs out. In update mode it waits for two equal captures instead and writes the
 * last one.
 */
#include "tests/terminal/golden_colours.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>
#include <thread>
#include <vector>

namespace {

// The defaults are the terminal's state after a reset, so assigning a fresh Look is how Apply
// carries out parameter 0.
struct Look {
    std::string fg = "default";
    std::string bg = "default";
    bool bold = false;
    bool underline = false;
    bool reverse = false;

    // The name is both the legend's text and the key by which letters are given out, so two cells
    // share a letter exactly when their names are equal. Changing its form changes the stored
    // goldens.
    std::string Name() const {
        return "fg=" + fg + " bg=" + bg + (bold ? " bold" : "") + (underline ? " underline" : "") +
               (reverse ? " reverse" : "");
    }
};

std::vector<int> Parameters(const std::string& text) {
    std::vector<int> values;
    std::stringstream in(text);
    std::string part;
    while (std::getline(in, part, ';'))
        values.push_back(part.empty() ? 0 : std::atoi(part.c_str()));
    // An empty list means a single 0, so a bare "\x1b[m" resets the look. An empty part counts as
    // 0 too: "1;;4" gives 1, 0, 4.
    if (values.empty())
        values.push_back(0);
    return values;
}

std::string Hex(int r, int g, int b) {
    char text[8];
    // The masks keep each part to two digits, so the seven characters and the closing zero just
    // fit the buffer.
    std::snprintf(text, sizeof text, "#%02x%02x%02x", r & 255, g & 255, b & 255);
    return text;
}

// Applies one select-graphic-rendition sequence's parameters.
void Apply(Look& look, const std::vector<int>& p) {
    // Basic colours become palette numbers, 30-37 as 0-7 and 90-97 as 8-15, so 91 and 38;5;9 give
    // the same name. Parameters not listed here are ignored.
    for (size_t i = 0; i < p.size(); ++i) {
        const int v = p[i];
        if (v == 0)
            look = Look{};
        else if (v == 1)
            look.bold = true;
        else if (v == 4)
            look.underline = true;
        else if (v == 7)
            look.reverse = true;
        else if (v == 22)
            look.bold = false;
        else if (v == 24)
            look.underline = false;
        else if (v == 27)
            look.reverse = false;
        else if (v >= 30 && v <= 37)
            look.fg = std::to_string(v - 30);
        else if (v >= 90 && v <= 97)
            look.fg = std::to_string(v - 90 + 8);
        else if (v == 39)
            look.fg = "default";
        else if (v >= 40 && v <= 47)
            look.bg = std::to_string(v - 40);
        else if (v >= 100 && v <= 107)
            look.bg = std::to_string(v - 100 + 8);
        else if (v == 49)
            look.bg = "default";
        else if ((v == 38 || v == 48) && i + 1 < p.size()) {
            std::string& colour = v == 38 ? look.fg : look.bg;
            // The colour's own parameters must be stepped over. In 38;5;1 the last 1 is a palette
            // number, and without the skip it would be read again as bold.
            if (p[i + 1] == 5 && i + 2 < p.size()) {
                colour = std::to_string(p[i + 2]);
                i += 2;
            } else if (p[i + 1] == 2 && i + 4 < p.size()) {
                colour = Hex(p[i + 2], p[i + 3], p[i + 4]);
                i += 4;
            }
        }
    }
}

std::string GoldenPath(const std::string& name) {
    return std::string(VARNOK_SOURCE_DIR) + "/tests/e2e/golden/" + name + ".colours.txt";
}

std::string Capture(const TmuxSession& tmux) {
    // -e keeps the escapes and -N the trailing spaces. Without -N the blank cells at the end of a
    // row, and their colours, would be missing from the map.
    return tmux.Command("capture-pane -p -e -N");
}

bool Updating() {
    const char* update = std::getenv("VARNOK_UPDATE_GOLDEN");
    return update != nullptr && std::string(update) == "1";
}

} // namespace

std::string ColourGoldenText(const std::string& captured) {
    static const std::string Letters =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    std::map<std::string, char> letters;
    std::string legend;
    std::string rows;
    // Carried across line ends: a row that opens without an escape goes on in the look of the row
    // before.
    Look look;
    for (size_t i = 0; i < captured.size();) {
        const auto byte = static_cast<unsigned char>(captured[i]);
        if (byte == 0x1B && i + 1 < captured.size() && captured[i + 1] == '[') {
            size_t end = i + 2;
            // A sequence runs up to its first byte from 0x40 to 0x7E. Only those ending in 'm'
            // change the look; the others are skipped. One that is cut off puts i past the end and
            // so finishes the loop.
            while (end < captured.size() && !(captured[end] >= 0x40 && captured[end] <= 0x7E))
                ++end;
            if (end < captured.size() && captured[end] == 'm')
                Apply(look, Parameters(captured.substr(i + 2, end - i - 2)));
            i = end + 1;
            continue;
        }
        if (byte == '\n') {
            rows += '\n';
            ++i;
            continue;
        }
        // One cell a character: its first byte counts, the continuation bytes do not.
        if ((byte & 0xC0) != 0x80) {
            const std::string name = look.Name();
            auto found = letters.find(name);
            if (found == letters.end()) {
                // There are 62 letters, and any further look is shown as '?'.
                const char letter = letters.size() < Letters.size() ? Letters[letters.size()] : '?';
                found = letters.emplace(name, letter).first;
                legend += std::string(1, letter) + " " + name + "\n";
            }
            rows += found->second;
        }
        ++i;
    }
    if (!rows.empty() && rows.back() != '\n')
        rows += '\n';
    return legend + "\n" + rows;
}

testing::AssertionResult ColoursAreGolden(const TmuxSession& tmux, const std::string& name) {
    if (Updating()) {
        std::string previous;
        // The map always holds at least a newline, so the first capture never equals the empty
        // previous. At least two captures, 300 ms apart, are needed to settle.
        WaitUntil([&] {
            const std::string now = ColourGoldenText(Capture(tmux));
            const bool settled = now == previous;
            previous = now;
            if (!settled)
                std::this_thread::sleep_for(std::chrono::milliseconds(300));
            return settled;
        });
        std::ofstream file(GoldenPath(name), std::ios::binary);
        file << previous;
        if (!file)
            return testing::AssertionFailure() << "cannot write " << GoldenPath(name);
        return testing::AssertionSuccess() << "wrote " << GoldenPath(name);
    }
    std::ifstream in(GoldenPath(name), std::ios::binary);
    const std::string golden{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    // A file that cannot be opened reads as empty, so a missing golden and an empty one both end
    // here, without waiting for the screen.
    if (golden.empty())
        return testing::AssertionFailure()
               << "no colour golden " << GoldenPath(name) << " (VARNOK_UPDATE_GOLDEN=1 writes it)";
    // Kept outside the condition so that a timeout can report the last map seen.
    std::string last;
    if (WaitUntil([&] { return (last = ColourGoldenText(Capture(tmux))) == golden; }))
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "colours differ from " << GoldenPath(name) << "\nexpected:\n"
           << golden << "actual:\n"
           << last;
}
