// Shows the terminal front end on its own: a coloured pattern, a line of several scripts, a
// control character's placeholder, and a status row that echoes every input event.
// Keys: q quits; A aborts (to check that the terminal is restored after a crash).

#include "platform/frontends/terminal/cell_text.h"
#include "platform/frontends/terminal/terminal_frontend.h"
#include "platform/frontends/terminal/terminal_guard.h"

#include <cstdio>
#include <cstdlib>
#include <string>

using platform::Cell;
using platform::CellGrid;
using platform::InputEvent;
using platform::Key;
using platform::Rgb;

namespace {

constexpr Rgb PageRgb{204, 204, 255};
constexpr Rgb PushButtonStyle{192, 176, 176};
constexpr Rgb Black{0, 0, 0};

// Writes text from x on; a wide character takes its cell and a continuation cell.
void Put(CellGrid& grid, int x, int y, std::u32string_view text, Rgb fg, Rgb bg,
         uint8_t attrs = platform::AttrNone) {
    // x counts columns, not characters: "日本" put at column 1 takes columns 1 to 4, and whatever
    // follows it starts at 5.
    for (char32_t ch : text) {
        // Any width but 2 counts as one column, so x moves on even after a character reported as
        // having no width.
        int width = platform::TerminalCharWidth(ch) == 2 ? 2 : 1;
        grid.Set(x, y, Cell{ch, fg, bg, attrs});
        if (width == 2)
            grid.Set(x + 1, y, Cell{0, fg, bg, attrs});
        x += width;
    }
}

void Fill(CellGrid& grid, int y, Rgb fg, Rgb bg) {
    for (int x = 0; x < grid.Width(); ++x)
        grid.Set(x, y, Cell{U' ', fg, bg, platform::AttrNone});
}

// Widens byte by byte without decoding UTF-8, so it is right for ASCII alone. What Describe
// returns qualifies: it names a typed character by its code and a paste by its size, never by the
// text itself.
std::u32string Ascii(const std::string& text) {
    return std::u32string(text.begin(), text.end());
}

std::string KeyName(Key key) {
    // Indexed by the enumerator's value, so the names have to stay in the order of Key; a value
    // past the table gives "?".
    static const char* const names[] = {
        "None", "Char", "Enter", "Tab",  "BackTab", "Escape", "Backspace", "Delete", "Insert", "Up",
        "Down", "Left", "Right", "Home", "End",     "PageUp", "PageDown",  "F1",     "F2",     "F3",
        "F4",   "F5",   "F6",    "F7",   "F8",      "F9",     "F10",       "F11",    "F12"};
    auto index = static_cast<size_t>(key);
    return index < std::size(names) ? names[index] : "?";
}

std::string Describe(const InputEvent& event) {
    char buffer[64];
    switch (event.kind) {
    case InputEvent::Kind::Key: {
        std::string text = "key " + KeyName(event.key);
        if (event.key == Key::Char) {
            std::snprintf(buffer, sizeof buffer, " U+%04X", static_cast<unsigned>(event.ch));
            text += buffer;
        }
        if (event.modifiers & platform::ModShift)
            text += " +shift";
        if (event.modifiers & platform::ModCtrl)
            text += " +ctrl";
        if (event.modifiers & platform::ModAlt)
            text += " +alt";
        return text;
    }
    case InputEvent::Kind::Click:
        return "click " + std::to_string(event.x) + "," + std::to_string(event.y);
    case InputEvent::Kind::Paste: {
        // Counts line breaks plus one, taking CR LF as one break: the CR is passed over when an LF
        // follows it. "a\r\nb\rc" is 6 bytes and 3 lines, and "a\n" is 2 lines.
        int lines = 1;
        for (size_t i = 0; i < event.text.size(); ++i) {
            char c = event.text[i];
            if (c == '\n' ||
                (c == '\r' && (i + 1 >= event.text.size() || event.text[i + 1] != '\n')))
                ++lines;
        }
        return "paste " + std::to_string(event.text.size()) + " bytes " + std::to_string(lines) +
               " lines";
    }
    case InputEvent::Kind::Resize:
        return "resize " + std::to_string(event.width) + "x" + std::to_string(event.height);
    // Quit and End do not get this far, since main leaves its loop on them before describing the
    // event.
    default:
        return "other";
    }
}

// Each row is filled before text is put on it, because Put changes just the cells under its own
// characters. The status row is filled here like the others and drawn over by main.
void DrawScreen(CellGrid& grid) {
    Fill(grid, 0, Black, PushButtonStyle);
    Put(grid, 1, 0, U"Terminal demo: q quits", Black, PushButtonStyle, platform::AttrBold);
    for (int y = 1; y < grid.Height(); ++y)
        Fill(grid, y, Black, PageRgb);
    Put(grid, 1, 2, U"Scripts: Grüße Привет Γειά 日本語 😀 end", Black, PageRgb);
    Put(grid, 1, 3, U"Control: [", Black, PageRgb);
    // Set straight into the cell between the brackets: "Control: [" takes columns 1 to 10, so the
    // control character lands on 11 and the closing bracket on 12.
    grid.Set(11, 3, Cell{U'\a', Black, PageRgb, platform::AttrNone});
    Put(grid, 12, 3, U"]", Black, PageRgb);
    Put(grid, 1, 4, U"[ Button ]", Black, PushButtonStyle);
    // A pattern of colours: hue across, brightness down.
    for (int y = 6; y < 20; ++y) {
        for (int x = 0; x < grid.Width(); ++x) {
            // Dividing by the width less one makes the last column reach 255 exactly, and needs a
            // grid at least two columns wide. At 80 columns, x = 40 gives r = 129 and b = 126.
            auto r = static_cast<uint8_t>(x * 255 / (grid.Width() - 1));
            // The 14 rows from 6 to 19 give 0 to 13 here, so green runs from 0 to 255.
            auto g = static_cast<uint8_t>((y - 6) * 255 / 13);
            auto b = static_cast<uint8_t>(255 - r);
            char32_t ch = static_cast<char32_t>(U'A' + (x + y) % 26);
            grid.Set(x, y, Cell{ch, Rgb{255, 255, 255}, Rgb{r, g, b}, platform::AttrNone});
        }
    }
    Put(grid, 1, 21, U"Underlined", Black, PageRgb, platform::AttrUnderline);
    Put(grid, 13, 21, U"Reversed", Black, PageRgb, platform::AttrReverse);
}

} // namespace

int main() {
    std::string error;
    auto frontend = platform::TerminalFrontend::Open(error);
    if (!frontend) {
        std::fprintf(stderr, "termdemo: %s\n", error.c_str());
        return 2;
    }
    // The size is fixed: a resize event is echoed in the status row like any other, and the grid
    // stays 80 by 24.
    CellGrid grid(80, 24);
    DrawScreen(grid);
    Fill(grid, 23, Black, PushButtonStyle);
    Put(grid, 1, 23, U"ready", Black, PushButtonStyle);
    frontend->Flush(grid);

    int count = 0;
    InputEvent event;
    while (frontend->NextEvent(event, true)) {
        if (event.kind == InputEvent::Kind::Quit || event.kind == InputEvent::Kind::End)
            break;
        // Only characters without modifiers are commands; Ctrl with q is echoed like any other
        // key.
        if (event.kind == InputEvent::Kind::Key && event.key == Key::Char &&
            event.modifiers == platform::ModNone) {
            if (event.ch == U'q')
                break;
            // abort runs no destructors, so the terminal cannot be restored by the front end's own
            // here; that is what this key tries out.
            if (event.ch == U'A')
                std::abort();
        }
        ++count;
        // Wiped first, or a shorter text would leave the end of the longer one before it on the
        // row.
        Fill(grid, 23, Black, PushButtonStyle);
        Put(grid, 1, 23,
            Ascii(
                std::string("#").append(std::to_string(count)).append(" ").append(Describe(event))),
            Black, PushButtonStyle);
        frontend->Flush(grid);
    }
    // Destroyed by hand instead of at the end of main, because ending by a signal would skip the
    // destructor and the closing line has to be printed after the front end is gone.
    frontend.reset();
    // Asked to end by a signal: end by it, now that the terminal is restored.
    platform::TerminalGuard::EndBySignal(platform::TerminalGuard::EndSignal());
    std::printf("termdemo: done after %d events\n", count);
    return 0;
}
