/*
 * Works out where a screen sits in a terminal and converts cells between the two. PlaceScreen
 * makes a placement from both sizes, and the two mapping functions read it, so that drawing and
 * taps follow one layout; it has to be made anew when either size changes. When nothing fits,
 * TooSmallNotice supplies the text to show instead.
 */
#include "platform/frontends/terminal/screen_placement.h"

#include <algorithm>

namespace platform {

// The row left out is screenHeight - 2, so only a screen of more than 2 rows can spare one: 24
// rows run in 23, but 2 rows need 2.
int LeastTerminalRows(int screenHeight) {
    return screenHeight > 2 ? screenHeight - 1 : screenHeight;
}

ScreenPlacement PlaceScreen(int terminalWidth, int terminalHeight, int screenWidth,
                            int screenHeight) {
    ScreenPlacement placement;
    placement.width = screenWidth;
    placement.height = screenHeight;
    placement.fits =
        terminalWidth >= screenWidth && terminalHeight >= LeastTerminalRows(screenHeight);
    if (placement.fits) {
        placement.left = (terminalWidth - screenWidth) / 2;
        placement.top = std::max(0, (terminalHeight - screenHeight) / 2);
        if (terminalHeight < screenHeight)
            placement.hiddenRow = screenHeight - 2;
    }
    return placement;
}

// Rows below the hidden one move up: with hiddenRow 22 and top 0, row 21 shows on 21 and row 23 on
// 22.
int ScreenRowToTerminal(const ScreenPlacement& placement, int y) {
    if (placement.hiddenRow < 0 || y < placement.hiddenRow)
        return placement.top + y;
    return y == placement.hiddenRow ? -1 : placement.top + y - 1;
}

bool TerminalToScreen(const ScreenPlacement& placement, int terminalX, int terminalY, int& x,
                      int& y) {
    if (!placement.fits)
        return false;
    int sx = terminalX - placement.left;
    int sy = terminalY - placement.top;
    // Undoes the shift of ScreenRowToTerminal: with row 22 hidden, terminal row 22 is screen row
    // 23.
    if (placement.hiddenRow >= 0 && sy >= placement.hiddenRow)
        ++sy;
    if (sx < 0 || sy < 0 || sx >= placement.width || sy >= placement.height)
        return false;
    x = sx;
    y = sy;
    return true;
}

std::vector<std::string> TooSmallNotice(int terminalWidth, int terminalHeight, int screenWidth,
                                        int screenHeight) {
    std::string text = "Varnok needs a terminal of at least " + std::to_string(screenWidth) +
                       " x " + std::to_string(LeastTerminalRows(screenHeight)) + "; this one is " +
                       std::to_string(terminalWidth) + " x " + std::to_string(terminalHeight);
    std::vector<std::string> lines;
    if (terminalWidth < 1)
        return lines;
    const size_t width = static_cast<size_t>(terminalWidth);
    std::string line;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find(' ', pos);
        if (end == std::string::npos)
            end = text.size();
        std::string word = text.substr(pos, end - pos);
        pos = end + 1;
        // A word wider than the terminal ends the current line and is cut: at width 3, "needs"
        // gives the line "nee" and leaves "ds" to start the next.
        while (word.size() > width) {
            if (!line.empty()) {
                lines.push_back(line);
                line.clear();
            }
            lines.push_back(word.substr(0, width));
            word.erase(0, width);
        }
        if (word.empty())
            continue;
        if (line.empty()) {
            line = word;
        } else if (line.size() + 1 + word.size() <= width) {
            line += ' ';
            line += word;
        } else {
            lines.push_back(line);
            line = word;
        }
    }
    if (!line.empty())
        lines.push_back(line);
    return lines;
}

} // namespace platform
