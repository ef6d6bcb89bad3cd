#pragma once
// The front end for people: shows the cell grid on the terminal of standard input and output
// through the curses library and decodes the terminal's keys, mouse taps and pastes.

#include "platform/frontends/frontend.h"
#include "platform/frontends/terminal/colour_map.h"
#include "platform/frontends/terminal/input_decoder.h"
#include "platform/frontends/terminal/pair_cache.h"
#include "platform/frontends/terminal/screen_placement.h"

#include <deque>
#include <memory>
#include <string>

struct screen; // the curses library's screen, kept out of this header

namespace platform {

class TerminalFrontend : public Frontend {
public:
    // How long a lone ESC waits for the rest of a sequence before it counts as the Escape key.
    static constexpr int EscapeDelayMs = 25;

    // Takes over the terminal. Null, with the reason in error, when standard input or output
    // is no terminal or its description cannot be loaded. Only one may be open at a time.
    static std::unique_ptr<TerminalFrontend> Open(std::string& error);
    // Restores the terminal: modes off, line settings and screen as they were.
    ~TerminalFrontend() override;

    TerminalFrontend(const TerminalFrontend&) = delete;
    TerminalFrontend& operator=(const TerminalFrontend&) = delete;

    bool NextEvent(InputEvent& event, bool wait) override;
    void Flush(CellGrid& grid) override;
    // Sets the terminal's clipboard by the clipboard escape sequence (OSC 52) where the
    // terminal may take it; terminals that do not know it ignore it.
    void OfferClipboard(const std::string& text) override;
    int HiddenScreenRow() const override { return placement_.fits ? placement_.hiddenRow : -1; }

    // The most text offered to the terminal's clipboard at once; a larger copy stays within
    // the program.
    static constexpr size_t MaxClipboardBytes = 1 << 20;

    // A further descriptor to wait on (-1: none): when it becomes readable while NextEvent
    // waits, NextEvent returns an event of kind None, so that the caller's loop looks at it.
    void WatchDescriptor(int fd) { watchFd_ = fd; }

    ColourDepth Depth() const { return depth_; }
    int TerminalWidth() const { return terminalWidth_; }
    int TerminalHeight() const { return terminalHeight_; }

private:
    TerminalFrontend() = default;
    bool Start(std::string& error);
    void Stop();
    void ReadTerminalSize();
    void HandleResize();
    void DrawNotice();
    // Draws one row; false when the colour pairs ran out (only when fallback is false).
    bool DrawRow(const CellGrid& grid, int y, bool fallback);
    int PairFor(const Cell& cell, bool fallback);
    void Deliver(std::vector<InputEvent>& decoded);

    ::screen* screen_ = nullptr;
    int inFd_ = 0;
    int outFd_ = 1;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    int watchFd_ = -1;
    ColourDepth depth_ = ColourDepth::Mono;
    PairCache pairs_{0};
    InputDecoder decoder_;
    std::deque<InputEvent> queue_;
    // Keys and pastes that came while the too-small notice showed: they wait for the screen.
    std::deque<InputEvent> held_;
    bool inputEnded_ = false;
    int terminalWidth_ = 80;
    int terminalHeight_ = 24;
    int screenWidth_ = 80;
    int screenHeight_ = 24;
    ScreenPlacement placement_;
    bool fullRedraw_ = true;
};

// The direct-colour variant of a terminal description to try when the terminal says that it
// shows 24-bit colour (COLORTERM truecolor or 24bit): "xterm-256color" -> "xterm-direct".
// Empty when there is none to try.
std::string DirectColourTerm(std::string_view term, std::string_view colorterm);

// Text as it may go to the terminal's clipboard: without control characters (C0 but tab and
// line feed, DEL, C1), so that a pasted copy cannot end a bracketed paste or act on the
// terminal it is pasted into.
std::string ClipboardText(std::string_view text);

// The escape sequence that puts text on the terminal's clipboard: OSC 52 with ClipboardText of
// the text in base64, ended by BEL.
std::string ClipboardSequence(std::string_view text);

} // namespace platform
