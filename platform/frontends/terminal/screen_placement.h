#pragma once
// Where the screen sits in a terminal of any size: centred when the terminal is larger (the
// window system's screen takes a taller terminal's rows, so that only a wider one leaves a
// margin); one row short (a terminal multiplexer's pane under its status line), the screen
// leaves out the row above the bottom row; a notice instead when it is smaller still.

#include <string>
#include <vector>

namespace platform {

struct ScreenPlacement {
    bool fits = false;
    int left = 0; // the terminal column of the screen's column 0
    int top = 0;  // the terminal row of the screen's row 0
    int width = 0;
    int height = 0;
    // The screen row left out in a terminal one row short, -1 when every row shows. The row
    // above the bottom one holds only frame lines and blank space on every page, while the
    // bottom row carries the menu bar, the keys and what just happened.
    int hiddenRow = -1;
};

// The fewest terminal rows a screen of screenHeight rows runs in.
int LeastTerminalRows(int screenHeight);

ScreenPlacement PlaceScreen(int terminalWidth, int terminalHeight, int screenWidth,
                            int screenHeight);

// Maps a terminal cell to the screen's cell; false when the screen does not show there.
bool TerminalToScreen(const ScreenPlacement& placement, int terminalX, int terminalY, int& x,
                      int& y);
// The terminal row a screen row shows on; -1 for the hidden row.
int ScreenRowToTerminal(const ScreenPlacement& placement, int y);

// The notice shown while the terminal is too small, broken into lines at spaces so that each
// fits the terminal's width (a word longer than the width is cut).
std::vector<std::string> TooSmallNotice(int terminalWidth, int terminalHeight, int screenWidth,
                                        int screenHeight);

} // namespace platform
