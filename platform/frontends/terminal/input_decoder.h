#pragma once
// Turns the bytes a terminal sends into input events: UTF-8 characters, control keys, the
// escape sequences of cursor, editing and function keys with their modifiers, mouse reports
// and bracketed pastes. Pure: the caller reads the bytes and keeps the clock.

#include "platform/frontends/frontend.h"
#include "platform/frontends/input_text.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

class InputDecoder {
public:
    // The most bytes a paste delivers (shared with the other front ends).
    static constexpr size_t MaxPasteBytes = platform::MaxPasteBytes;

    // Decodes what it can. Clicks carry terminal cells (0-based), not yet screen cells.
    void Feed(std::string_view bytes, std::vector<InputEvent>& out);

    // True while a started escape sequence or character waits for more bytes. Outside a
    // paste, the caller waits a short time and calls Expire when nothing more came.
    bool Pending() const { return !pending_.empty() && !inPaste_; }
    bool InPaste() const { return inPaste_; }

    // Nothing more came: a lone ESC is the Escape key, ESC [ and ESC O are Alt+[ and Alt+O,
    // and any other unfinished sequence is dropped.
    void Expire(std::vector<InputEvent>& out);

    // The input has ended: an unfinished paste is delivered as it is.
    void Finish(std::vector<InputEvent>& out);

private:
    enum class Step { Done, Incomplete };
    Step ParseOne(std::string_view in, size_t& used, std::vector<InputEvent>& out);
    Step ParseCsi(std::string_view in, size_t start, size_t& used, std::vector<InputEvent>& out);
    Step ParseSs3(std::string_view in, size_t start, size_t& used, std::vector<InputEvent>& out);
    void FeedPaste(std::vector<InputEvent>& out);
    void EndPaste(std::vector<InputEvent>& out);

    std::string pending_;
    bool inPaste_ = false;
    std::string paste_;
};

} // namespace platform
