/*
 * Runs the program's screen in a terminal: curses draws the cell grid, while input bytes are read
 * and decoded here, not by curses. Start sets up the signal guard, the library, the colours and
 * the mouse and paste modes, and Stop undoes them. NextEvent waits on the keyboard and a wake
 * pipe, passes bytes through the decoder and Deliver into queue_, and hands events out from there.
 * Flush draws the grid's dirty rows by placement_, which is recomputed when the terminal or the
 * grid changes size. While the screen does not fit, a notice shows and keys and pastes wait in
 * held_.
 */
#include "platform/frontends/terminal/terminal_frontend.h"

#include "platform/frontends/terminal/cell_text.h"
#include "platform/frontends/terminal/terminal_guard.h"
#include "platform/render/geometry.h"

#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <iterator>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#ifndef NCURSES_WIDECHAR
// Has to stand before curses.h, which declares the wide-character calls used in DrawRow (setcchar,
// mvadd_wch) only when this is set.
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>

namespace platform {

namespace {

// Mouse press and release reports in the extended (SGR) form, and bracketed paste.
constexpr std::string_view ModesOn = "\x1b[?1000h\x1b[?1006h\x1b[?2004h";
constexpr std::string_view ModesOff = "\x1b[?2004l\x1b[?1006l\x1b[?1000l";

// True while a front end holds the terminal, since curses keeps its state in globals: set once
// newterm has succeeded, cleared by Stop.
bool g_open = false;

// Writes straight to the descriptor, past stdout's buffer, and goes on after a partial or
// interrupted write. On another error the rest is dropped without a report.
void WriteAll(int fd, std::string_view data) {
    while (!data.empty()) {
        ssize_t n = write(fd, data.data(), data.size());
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        data.remove_prefix(static_cast<size_t>(n));
    }
}

std::string Capability(const char* name) {
    char* value = tigetstr(name);
    // tigetstr gives null for a capability the terminal lacks and (char*)-1 for a name that is not
    // a string capability; both become an empty string, which adds nothing to the restore bytes.
    if (value == nullptr || value == reinterpret_cast<char*>(-1))
        return {};
    return value;
}

bool LocaleIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0;
}

attr_t AttributesFor(uint8_t attrs) {
    attr_t result = A_NORMAL;
    if (attrs & AttrBold)
        result |= A_BOLD;
    if (attrs & AttrUnderline)
        result |= A_UNDERLINE;
    if (attrs & AttrReverse)
        result |= A_REVERSE;
    return result;
}

// Distance between two of the terminal's colour numbers, for the fallback when pairs run out.
int NumberDistance(ColourDepth depth, int a, int b) {
    // A direct colour number holds its own channels: 0x12AB34 is red 0x12, green 0xAB, blue 0x34.
    // Other depths look the number up in the palette.
    auto rgb = [depth](int n) {
        if (depth == ColourDepth::Direct)
            return Rgb{static_cast<uint8_t>(n >> 16), static_cast<uint8_t>(n >> 8),
                       static_cast<uint8_t>(n)};
        return PaletteRgb(n);
    };
    return ColourDistance(rgb(a), rgb(b));
}

} // namespace

// Names the terminal type to try for 24-bit colour: "xterm-256color" with COLORTERM "truecolor"
// gives "xterm-direct". An empty result means that TERM is used as it stands.
std::string DirectColourTerm(std::string_view term, std::string_view colorterm) {
    if (colorterm != "truecolor" && colorterm != "24bit")
        return {};
    if (term.empty() || term.find("direct") != std::string_view::npos)
        return {};
    size_t dash = term.find('-');
    // Without a dash, dash is npos and the whole name is the family.
    std::string_view family = term.substr(0, dash);
    if (family.empty() || family == "dumb")
        return {};
    return std::string(family) + "-direct";
}

std::string ClipboardText(std::string_view text) {
    std::string kept;
    kept.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if ((c < 0x20 && c != '\t' && c != '\n') || c == 0x7F)
            continue;
        // In UTF-8, U+0080 to U+009F are 0xC2 followed by 0x80 to 0x9F. U+00A0 (0xC2 0xA0) is
        // printable and stays.
        if (c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
            static_cast<unsigned char>(text[i + 1]) <= 0x9F) {
            ++i; // a C1 control character, two bytes in UTF-8
            continue;
        }
        kept += text[i];
    }
    return kept;
}

// Builds the OSC 52 sequence, which asks the terminal to set its clipboard from base64 text, ended
// by BEL. The control characters are removed first, so they do not reach the clipboard.
std::string ClipboardSequence(std::string_view given) {
    static constexpr char Base64Digits[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    const std::string text = ClipboardText(given);
    std::string out = "\x1b]52;c;";
    out.reserve(out.size() + (text.size() + 2) / 3 * 4 + 1);
    // Each group of 3 bytes gives 4 digits; a last group of n bytes gives n + 1 digits and is
    // padded with '='. "Hi" becomes "SGk=".
    for (size_t i = 0; i < text.size(); i += 3) {
        const size_t n = std::min<size_t>(3, text.size() - i);
        uint32_t bits = 0;
        for (size_t k = 0; k < 3; ++k)
            bits = bits << 8 | (k < n ? static_cast<unsigned char>(text[i + k]) : 0u);
        for (size_t k = 0; k < 4; ++k)
            out += k <= n ? Base64Digits[(bits >> (18 - 6 * k)) & 0x3F] : '=';
    }
    out += '\a';
    return out;
}

std::unique_ptr<TerminalFrontend> TerminalFrontend::Open(std::string& error) {
    if (g_open) {
        error = "the terminal is already in use";
        return nullptr;
    }
    std::unique_ptr<TerminalFrontend> frontend(new TerminalFrontend());
    // When Start fails, error is set and the unfinished front end is destroyed here, which runs
    // Stop.
    if (!frontend->Start(error))
        return nullptr;
    return frontend;
}

TerminalFrontend::~TerminalFrontend() {
    Stop();
}

bool TerminalFrontend::Start(std::string& error) {
    if (!isatty(inFd_) || !isatty(outFd_)) {
        error = "standard input and output must be a terminal";
        return false;
    }
    // Only the character type follows the user's locale: numbers and sorting stay as the
    // program expects them.
    if (!std::setlocale(LC_CTYPE, "") || !LocaleIsUtf8())
        std::setlocale(LC_CTYPE, "C.UTF-8");

    int wake[2];
    // Non-blocking, so that NextEvent can read the pipe until it is empty without getting stuck;
    // close-on-exec, so that programs started from here do not inherit it.
    if (pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0) {
        error = std::string("cannot create a pipe: ") + std::strerror(errno);
        return false;
    }
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    // Armed before the curses library starts, so that it leaves the resize signal to us.
    if (!TerminalGuard::Arm(inFd_, outFd_, ModesOff, wakeWrite_)) {
        error = "cannot read the terminal's settings";
        Stop();
        return false;
    }

    const char* term = std::getenv("TERM");
    const char* colorterm = std::getenv("COLORTERM");
    std::string direct = DirectColourTerm(term ? term : "", colorterm ? colorterm : "");
    if (!direct.empty())
        screen_ = newterm(direct.c_str(), stdout, stdin);
    // The "-direct" entry may be missing from the terminal database; then the type in TERM is
    // used, with the colours it offers.
    if (screen_ == nullptr)
        screen_ = newterm(nullptr, stdout, stdin);
    if (screen_ == nullptr) {
        error = std::string("cannot use the terminal type \"") + (term ? term : "") + "\"";
        Stop();
        return false;
    }
    g_open = true;
    set_term(screen_);
    // With raw, keys such as Ctrl+C arrive as bytes instead of raising signals; with nonl, Enter
    // stays a carriage return, distinct from the line feed of Ctrl+J.
    raw();
    noecho();
    nonl();
    keypad(stdscr, FALSE); // we decode the keys ourselves
    // The cursor is hidden, so curses may leave it wherever drawing ends.
    leaveok(stdscr, TRUE);
    curs_set(0);

    depth_ = ColourDepth::Mono;
    if (has_colors() && start_color() == OK) {
        if (COLORS >= 0x1000000)
            depth_ = ColourDepth::Direct;
        else if (COLORS >= 256)
            depth_ = ColourDepth::Palette256;
        else if (COLORS >= 8)
            depth_ = ColourDepth::Basic8;
    }
    // Pair 0 is the terminal's default and cannot be handed out, hence one less than COLOR_PAIRS:
    // 256 pairs leave 1 to 255.
    pairs_ = PairCache(depth_ == ColourDepth::Mono ? 0 : std::min(COLOR_PAIRS - 1, 65535));

    // CAN first: a signal may cut the library's output inside an escape sequence, which
    // would swallow the start of what follows.
    std::string restore = "\x18";
    restore += ModesOff;
    restore += Capability("sgr0");
    restore += Capability("cnorm");
    restore += Capability("rmcup");
    TerminalGuard::SetRestoreBytes(restore);

    ReadTerminalSize();
    // Only a taller terminal changes the screen here. The Resize event waits in queue_ for the
    // first NextEvent; the first Flush then takes the size of the grid it is given.
    if (terminalHeight_ > screenHeight_) {
        // The screen takes a taller terminal's rows: the windows are laid out for them first.
        screenHeight_ = terminalHeight_;
        InputEvent event;
        event.kind = InputEvent::Kind::Resize;
        event.width = terminalWidth_;
        event.height = terminalHeight_;
        queue_.push_back(event);
    }
    placement_ = PlaceScreen(terminalWidth_, terminalHeight_, screenWidth_, screenHeight_);
    erase();
    refresh();
    // The library's start-up output has to leave stdout's buffer before ModesOn, which goes
    // directly to the descriptor.
    std::fflush(stdout);
    WriteAll(outFd_, ModesOn);
    fullRedraw_ = true;
    return true;
}

// Undoes what Start got done; a null screen_ or a negative descriptor marks a part that is not set
// up. Both are reset here, so that the destructor's call after a failed Start skips them.
void TerminalFrontend::Stop() {
    if (screen_ != nullptr) {
        WriteAll(outFd_, ModesOff);
        endwin();
        delscreen(screen_);
        screen_ = nullptr;
        g_open = false;
    }
    // Comes before the closes, because the guard was given wakeWrite_: a signal caught later could
    // write to a closed or reused descriptor.
    TerminalGuard::Disarm();
    if (wakeRead_ >= 0)
        close(wakeRead_);
    if (wakeWrite_ >= 0)
        close(wakeWrite_);
    wakeRead_ = wakeWrite_ = -1;
}

void TerminalFrontend::ReadTerminalSize() {
    winsize size{};
    // Some terminals, serial lines for one, report 0 x 0; the library's own idea of the size
    // serves then.
    if (ioctl(outFd_, TIOCGWINSZ, &size) == 0 && size.ws_col > 0 && size.ws_row > 0) {
        terminalWidth_ = size.ws_col;
        terminalHeight_ = size.ws_row;
    } else {
        terminalWidth_ = COLS;
        terminalHeight_ = LINES;
    }
}

void TerminalFrontend::HandleResize() {
    ReadTerminalSize();
    resize_term(terminalHeight_, terminalWidth_);
    // The terminal may have moved or cut its lines while resizing: the next refresh clears
    // it and sends every cell.
    clearok(curscr, TRUE);
    // The window system gives the screen the terminal's rows, never fewer than its least.
    screenHeight_ = std::max(ScreenRows, terminalHeight_);
    placement_ = PlaceScreen(terminalWidth_, terminalHeight_, screenWidth_, screenHeight_);
    fullRedraw_ = true;
    if (!placement_.fits)
        DrawNotice();

    InputEvent event;
    event.kind = InputEvent::Kind::Resize;
    event.width = terminalWidth_;
    event.height = terminalHeight_;
    // Queued ahead of the held input, so that the new size is handled before the keys typed under
    // the notice.
    queue_.push_back(event);
    // Large enough again: what was typed meanwhile goes on, after the screen is redrawn.
    if (placement_.fits) {
        queue_.insert(queue_.end(), std::make_move_iterator(held_.begin()),
                      std::make_move_iterator(held_.end()));
        held_.clear();
    }
}

void TerminalFrontend::DrawNotice() {
    attrset(A_NORMAL);
    erase();
    std::vector<std::string> lines =
        TooSmallNotice(terminalWidth_, terminalHeight_, screenWidth_, screenHeight_);
    int top = std::max(0, (terminalHeight_ - static_cast<int>(lines.size())) / 2);
    // Lines that do not fit the height are left out, so a very small terminal shows only the start
    // of the notice.
    for (size_t i = 0; i < lines.size() && top + static_cast<int>(i) < terminalHeight_; ++i) {
        int left = std::max(0, (terminalWidth_ - static_cast<int>(lines[i].size())) / 2);
        mvaddnstr(top + static_cast<int>(i), left, lines[i].c_str(), terminalWidth_ - left);
    }
    refresh();
}

// Returns the pair for a cell's colours, defining it on first use. When the pairs have run out it
// returns -1, or with fallback the nearest pair already defined; without colours it returns the
// default pair 0.
int TerminalFrontend::PairFor(const Cell& cell, bool fallback) {
    if (depth_ == ColourDepth::Mono)
        return 0;
    ColourNumbers numbers = MapColours(depth_, cell.fg, cell.bg);
    PairCache::Result result = pairs_.Acquire(numbers.fg, numbers.bg);
    // The extended call takes int numbers; 24-bit colours do not fit the short ones of init_pair.
    if (result.created)
        init_extended_pair(result.pair, numbers.fg, numbers.bg);
    if (result.pair != 0)
        return result.pair;
    if (!fallback)
        return -1;
    ColourDepth depth = depth_;
    return pairs_.Closest(numbers.fg, numbers.bg,
                          [depth](int a, int b) { return NumberDistance(depth, a, b); });
}

// Puts one screen row into the library's buffer; refresh sends it later. False means that the
// pairs ran out partway, and the row has to be drawn again.
bool TerminalFrontend::DrawRow(const CellGrid& grid, int y, bool fallback) {
    const int row = ScreenRowToTerminal(placement_, y);
    // The hidden row counts as drawn, so that Flush goes on and clears its mark.
    if (row < 0)
        return true;
    for (int x = 0; x < grid.Width(); ++x) {
        ShownChar shown = ShowCell(grid, x, y, TerminalCharWidth);
        if (shown.width == 0)
            continue;
        const Cell& cell = grid.At(x, y);
        int pair = PairFor(cell, fallback);
        if (pair < 0)
            return false;
        const std::u32string shownText = ShownText(cell, shown, TerminalCharWidth);
        // Room for the character, one combining mark and the closing zero that setcchar needs.
        wchar_t text[3] = {0, 0, 0};
        for (size_t i = 0; i < shownText.size() && i < 2; ++i)
            text[i] = static_cast<wchar_t>(shownText[i]);
        attr_t attrs = AttributesFor(cell.attrs);
        // Toggled, not set: a cell that already has AttrReverse turns back to normal and so still
        // stands out from its reversed neighbours.
        if (depth_ == ColourDepth::Mono && MonoReverse(cell.fg, cell.bg))
            attrs ^= A_REVERSE;
        if (FaintGrey(depth_, cell.fg, cell.bg))
            attrs |= A_DIM;
        cchar_t cc;
        // In ncurses the last argument, when not null, points to the pair as an int and replaces
        // the short pair before it, so pairs above 32767 work.
        setcchar(&cc, text, attrs, 0, &pair);
        mvadd_wch(row, placement_.left + x, &cc);
    }
    return true;
}

void TerminalFrontend::Flush(CellGrid& grid) {
    if (screen_ == nullptr)
        return;
    // The window system decides the grid's size, so the placement follows the grid. If the new
    // size fits, input held under the notice is let through here as well.
    if (grid.Width() != screenWidth_ || grid.Height() != screenHeight_) {
        screenWidth_ = grid.Width();
        screenHeight_ = grid.Height();
        placement_ = PlaceScreen(terminalWidth_, terminalHeight_, screenWidth_, screenHeight_);
        fullRedraw_ = true;
        if (placement_.fits) {
            queue_.insert(queue_.end(), std::make_move_iterator(held_.begin()),
                          std::make_move_iterator(held_.end()));
            held_.clear();
        }
    }
    if (!placement_.fits) {
        // The notice stays until the terminal is large enough; then everything is drawn anew.
        if (fullRedraw_)
            DrawNotice();
        // fullRedraw_ stays set on this path, which is what brings the whole screen back once it
        // fits.
        grid.ClearDirty();
        return;
    }
    if (fullRedraw_) {
        attrset(A_NORMAL);
        erase();
        clearok(curscr, TRUE);
        grid.MarkAllDirty();
        fullRedraw_ = false;
    }
    // The first pass may run out of pairs; the second starts with an empty cache and allows the
    // fallback, so PairFor cannot return -1 and no third pass is needed.
    for (int pass = 0; pass < 2; ++pass) {
        bool ranOut = false;
        for (int y = 0; y < grid.Height() && !ranOut; ++y)
            if (grid.RowDirty(y))
                ranOut = !DrawRow(grid, y, pass == 1);
        if (!ranOut)
            break;
        // Defining a used pair anew would recolour cells already shown: start the pairs
        // afresh and draw every row; a screen that needs more pairs than there are takes the
        // nearest ones.
        pairs_.Reset();
        grid.MarkAllDirty();
    }
    refresh();
    grid.ClearDirty();
}

void TerminalFrontend::OfferClipboard(const std::string& text) {
    // The Linux console would show the sequence's tail as text.
    const char* term = std::getenv("TERM");
    // The limit applies to the text as given, before control characters are removed and base64
    // makes it a third longer.
    if (screen_ == nullptr || text.size() > MaxClipboardBytes ||
        (term != nullptr && std::strncmp(term, "linux", 5) == 0))
        return;
    // Anything still in stdout's buffer goes first, so that the directly written sequence does not
    // overtake it.
    std::fflush(stdout);
    WriteAll(outFd_, ClipboardSequence(text));
}

// Moves decoded events into queue_, with clicks and wheel turns converted from terminal cells to
// screen cells; those on the margin outside the screen are dropped. Empties decoded, which
// NextEvent uses again for the next bytes.
void TerminalFrontend::Deliver(std::vector<InputEvent>& decoded) {
    for (InputEvent& event : decoded) {
        // While the notice hides the screen, nothing may act on it: keys and pastes wait, and
        // taps and wheel turns, which aim at what cannot be seen, are dropped.
        if (!placement_.fits) {
            if (event.kind == InputEvent::Kind::Key || event.kind == InputEvent::Kind::Paste)
                held_.push_back(std::move(event));
            else if (event.kind != InputEvent::Kind::Click && event.kind != InputEvent::Kind::Wheel)
                queue_.push_back(std::move(event));
            continue;
        }
        if (event.kind == InputEvent::Kind::Click || event.kind == InputEvent::Kind::Wheel) {
            int x = 0;
            int y = 0;
            if (!TerminalToScreen(placement_, event.x, event.y, x, y))
                continue;
            event.x = x;
            event.y = y;
        }
        queue_.push_back(std::move(event));
    }
    decoded.clear();
}

bool TerminalFrontend::NextEvent(InputEvent& event, bool wait) {
    std::vector<InputEvent> decoded;
    for (;;) {
        // Comes before the check for the end, so that events already decoded are delivered before
        // End.
        if (!queue_.empty()) {
            event = std::move(queue_.front());
            queue_.pop_front();
            return true;
        }
        // Neither condition is reset here, so once queue_ is empty each further call gives End
        // again.
        if (inputEnded_ || TerminalGuard::EndSignal() != 0) {
            // The terminal is gone or the process was asked to end: the program ends as its
            // Exit would.
            event = InputEvent{};
            event.kind = InputEvent::Kind::End;
            return true;
        }
        // An unfinished escape sequence limits the wait even when wait is true, so that a lone ESC
        // becomes the Escape key. With wait false such a call may still take up to EscapeDelayMs.
        int timeout = decoder_.Pending() ? EscapeDelayMs : (wait ? -1 : 0);
        pollfd fds[3] = {{inFd_, POLLIN, 0}, {wakeRead_, POLLIN, 0}, {watchFd_, POLLIN, 0}};
        // The further descriptor only ends a wait: a caller that does not wait looks at it
        // itself.
        const bool watch = wait && watchFd_ >= 0;
        int ready = poll(fds, watch ? 3 : 2, timeout);
        if (ready < 0) {
            if (errno == EINTR)
                continue;
            inputEnded_ = true;
            continue;
        }
        if (ready == 0) {
            // Reached without pending bytes only when wait is false, since a timeout of -1 does
            // not run out.
            if (!decoder_.Pending())
                return false;
            decoder_.Expire(decoded);
            Deliver(decoded);
            continue;
        }
        if (fds[1].revents & POLLIN) {
            char drain[64];
            bool resized = false;
            // Empties the pipe, so that several resize bytes lead to one HandleResize, with the
            // size read afterwards.
            for (ssize_t n; (n = read(wakeRead_, drain, sizeof drain)) > 0;)
                resized = resized || std::memchr(drain, 'r', static_cast<size_t>(n)) != nullptr;
            if (resized)
                HandleResize();
            if (TerminalGuard::EndSignal() != 0)
                continue;
        }
        // Typed input and queued events go first; only when there are none does the watched
        // descriptor end the wait, with an event of kind None.
        if (watch && (fds[2].revents & POLLIN) && queue_.empty() && !(fds[0].revents & POLLIN)) {
            event = InputEvent{};
            event.kind = InputEvent::Kind::None;
            return true;
        }
        // Hang-up and error states are read too: the read then reports the end. Left alone, they
        // would make poll return at once again and again. EINTR and EAGAIN only lead to another
        // round.
        if (fds[0].revents & (POLLIN | POLLHUP | POLLERR | POLLNVAL)) {
            char buffer[4096];
            ssize_t n = read(inFd_, buffer, sizeof buffer);
            if (n > 0) {
                decoder_.Feed(std::string_view(buffer, static_cast<size_t>(n)), decoded);
            } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
                // The terminal is gone (end of input or hang-up).
                decoder_.Finish(decoded);
                inputEnded_ = true;
            }
            Deliver(decoded);
        }
    }
}

} // namespace platform
