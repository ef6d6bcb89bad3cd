/*
 * Turns the bytes a terminal sends into input events, however the reads split them. Feed appends
 * to pending_ and lets ParseOne take one character or escape sequence at a time, with ParseCsi and
 * ParseSs3 for the two longer forms; Incomplete leaves the bytes for the next Feed. A paste start
 * marker sets inPaste_, after which FeedPaste gathers raw text in paste_ until the end marker and
 * EndPaste emits it as one event. The caller has to call Expire after a pause, since only the
 * pause tells the Escape key from the start of a sequence, and Finish when the input ends.
 */
#include "platform/frontends/terminal/input_decoder.h"

#include "platform/frontends/terminal/cell_text.h"

#include <algorithm>
#include <array>

namespace platform {

namespace {

constexpr char EscapeByte = '\x1b';
constexpr std::string_view PasteEnd = "\x1b[201~";
// A sequence longer than this is garbage: dropped rather than waited for.
constexpr size_t MaxSequence = 64;

InputEvent KeyEvent(Key key, uint8_t modifiers = ModNone, char32_t ch = 0) {
    InputEvent event;
    event.kind = InputEvent::Kind::Key;
    event.key = key;
    event.modifiers = modifiers;
    event.ch = ch;
    return event;
}

InputEvent CharEvent(char32_t ch, uint8_t modifiers = ModNone) {
    return KeyEvent(Key::Char, modifiers, ch);
}

// The key for one control byte or printable character.
InputEvent KeyForCode(char32_t code, uint8_t modifiers) {
    // These codes come before the control range below, which would turn 8, 9, 10 and 13 into
    // Ctrl+H, I, J and M.
    switch (code) {
    case '\r':
    case '\n':
        return KeyEvent(Key::Enter, modifiers);
    case '\t':
        return (modifiers & ModShift) ? KeyEvent(Key::BackTab, modifiers)
                                      : KeyEvent(Key::Tab, modifiers);
    case 0x1B:
        return KeyEvent(Key::Escape, modifiers);
    case 0x7F:
    case 0x08:
        return KeyEvent(Key::Backspace, modifiers);
    case 0:
        // Terminals send a zero byte for Ctrl+Space.
        return CharEvent(U' ', modifiers | ModCtrl);
    default:
        break;
    }
    // Byte 3 becomes the letter c with Ctrl.
    if (code >= 1 && code <= 26)
        return CharEvent(U'a' + code - 1, modifiers | ModCtrl);
    // Adding 0x40 gives the character typed with Ctrl: 0x1C becomes the backslash.
    if (code >= 0x1C && code <= 0x1F)
        return CharEvent(code + 0x40, modifiers | ModCtrl);
    // C1 controls and numbers that are no character (a report can carry any number).
    if ((code >= 0x80 && code < 0xA0) || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF))
        return {};
    // A shifted letter is its capital; the character carries the Shift.
    if ((modifiers & ModShift) && code >= U'a' && code <= U'z')
        code -= 0x20;
    // Shift is dropped only when it stands alone: Shift with a gives a plain A, while Ctrl+Shift
    // with a keeps both modifiers.
    if (modifiers == ModShift)
        modifiers = ModNone;
    return CharEvent(code, modifiers);
}

// The xterm modifier parameter: 1 + (1 Shift, 2 Alt, 4 Ctrl, 8 Meta).
uint8_t ModifiersFromParam(int param) {
    if (param < 2)
        return ModNone;
    // A parameter of 6 gives bits 5, which is Shift and Ctrl. Meta is reported as Alt. A missing
    // parameter arrives as -1 and has already returned no modifiers.
    int bits = param - 1;
    uint8_t modifiers = ModNone;
    if (bits & 1)
        modifiers |= ModShift;
    if (bits & (2 | 8))
        modifiers |= ModAlt;
    if (bits & 4)
        modifiers |= ModCtrl;
    return modifiers;
}

Key KeyForTilde(int number) {
    switch (number) {
    case 1:
    case 7:
        return Key::Home;
    case 2:
        return Key::Insert;
    case 3:
        return Key::Delete;
    case 4:
    case 8:
        return Key::End;
    case 5:
        return Key::PageUp;
    case 6:
        return Key::PageDown;
    case 11:
        return Key::F1;
    case 12:
        return Key::F2;
    case 13:
        return Key::F3;
    case 14:
        return Key::F4;
    case 15:
        return Key::F5;
    case 17:
        return Key::F6;
    case 18:
        return Key::F7;
    case 19:
        return Key::F8;
    case 20:
        return Key::F9;
    case 21:
        return Key::F10;
    case 23:
        return Key::F11;
    case 24:
        return Key::F12;
    default:
        return Key::None;
    }
}

// The key for a final letter of CSI or SS3 sequences.
Key KeyForLetter(char final) {
    switch (final) {
    case 'A':
        return Key::Up;
    case 'B':
        return Key::Down;
    case 'C':
        return Key::Right;
    case 'D':
        return Key::Left;
    case 'H':
        return Key::Home;
    case 'F':
        return Key::End;
    case 'P':
        return Key::F1;
    case 'Q':
        return Key::F2;
    case 'R':
        return Key::F3;
    case 'S':
        return Key::F4;
    default:
        return Key::None;
    }
}

struct Params {
    std::array<int, 4> value{}; // -1: not given
    int count = 0;
};

// Splits the parameter text at semicolons: "1;5" gives 1, 5, -1, -1, and ";5" leaves the first at
// -1, so that callers can tell a missing number from a zero. Numbers after the fourth are ignored.
Params ReadParams(std::string_view text) {
    Params params;
    params.value.fill(-1);
    int index = 0;
    bool sub = false; // after ':' the sub-parameters are skipped
    for (char c : text) {
        if (c == ';') {
            ++index;
            sub = false;
        } else if (c == ':') {
            sub = true;
        } else if (c >= '0' && c <= '9' && !sub && index < 4) {
            int& v = params.value[index];
            v = (v < 0 ? 0 : v);
            // Saturates: an absurd number stays absurd rather than wrapping or being cut.
            v = v < 10000000 ? v * 10 + (c - '0') : 99999999;
        }
    }
    params.count = index + 1;
    return params;
}

void PushMouse(int button, int column, int row, bool press, std::vector<InputEvent>& out) {
    // A press of the left button (no motion, no wheel) is a tap; the wheel's up and down
    // reports (buttons 64 and 65) turn it one notch.
    if (!press || column < 1 || row < 1 || (button & 32) != 0)
        return;
    InputEvent event;
    if ((button & 64) != 0) {
        // Buttons 66 and 67, the sideways wheel, give no event.
        if ((button & 3) > 1)
            return;
        event.kind = InputEvent::Kind::Wheel;
        event.wheel = (button & 3) == 0 ? 1 : -1;
    } else if ((button & 3) != 0) {
        return;
    } else {
        event.kind = InputEvent::Kind::Click;
    }
    // Reports count columns and rows from 1, events from 0: button 65 at column 10, row 5 is a
    // wheel turn of -1 at 9, 4.
    event.x = column - 1;
    event.y = row - 1;
    if (button & 4)
        event.modifiers |= ModShift;
    if (button & 8)
        event.modifiers |= ModAlt;
    if (button & 16)
        event.modifiers |= ModCtrl;
    out.push_back(event);
}

} // namespace

// Bytes before pos are used up and are erased together at the end. A parser that returns Done must
// have used at least one byte, or this loop would not advance; one that returns Incomplete has
// emitted nothing, so the same bytes can be parsed again later.
void InputDecoder::Feed(std::string_view bytes, std::vector<InputEvent>& out) {
    pending_.append(bytes);
    size_t pos = 0;
    // The paste state keeps the loop going even when the start marker was the last thing in the
    // buffer, so that the marker is erased before the next bytes come.
    while (pos < pending_.size() || inPaste_) {
        if (inPaste_) {
            // FeedPaste reads from the start of pending_, so the keys and the start marker before
            // the pasted text have to go first.
            pending_.erase(0, pos);
            pos = 0;
            FeedPaste(out);
            if (inPaste_)
                return;
            // The end marker was found; what follows it is decoded as ordinary input.
            continue;
        }
        size_t used = 0;
        std::string_view rest(pending_);
        // This view points into pending_, so the parsers must leave that string unchanged while
        // they run.
        rest.remove_prefix(pos);
        if (ParseOne(rest, used, out) == Step::Incomplete) {
            if (rest.size() > MaxSequence)
                pos = pending_.size();
            break;
        }
        pos += used;
    }
    pending_.erase(0, pos);
}

void InputDecoder::Expire(std::vector<InputEvent>& out) {
    // A pause does not end a paste, which may arrive in many slow pieces.
    if (inPaste_ || pending_.empty())
        return;
    if (pending_ == "\x1b")
        out.push_back(KeyEvent(Key::Escape));
    else if (pending_ == "\x1b\x1b")
        out.push_back(KeyEvent(Key::Escape, ModAlt));
    else if (pending_ == "\x1b[" || pending_ == "\x1bO")
        out.push_back(CharEvent(static_cast<unsigned char>(pending_[1]), ModAlt));
    // Anything else unfinished, such as half a character or a sequence cut short, is dropped so
    // that it cannot swallow the next key.
    pending_.clear();
}

void InputDecoder::Finish(std::vector<InputEvent>& out) {
    if (inPaste_) {
        // The tail that FeedPaste held back as a possible end marker turns out to be text.
        // EndPaste then clears inPaste_, so Expire below does not return early on it.
        paste_ += pending_;
        pending_.clear();
        EndPaste(out);
    }
    Expire(out);
}

void InputDecoder::FeedPaste(std::vector<InputEvent>& out) {
    size_t end = pending_.find(PasteEnd);
    size_t take = end;
    if (end == std::string::npos) {
        // Keep a tail that may be the start of the end marker.
        take = pending_.size() >= PasteEnd.size() ? pending_.size() - (PasteEnd.size() - 1) : 0;
        // Finds the longest tail that matches the beginning of the marker. If pending_ is "ab"
        // followed by the marker's first four bytes, take starts at 1, moves to 2 past the b, and
        // stops: "ab" is stored and four bytes wait.
        for (size_t i = take; i < pending_.size(); ++i) {
            if (PasteEnd.substr(0, pending_.size() - i) == std::string_view(pending_).substr(i))
                break;
            take = i + 1;
        }
    }
    // Text beyond the limit is discarded but still searched for the marker, so a huge paste ends
    // properly. The four spare bytes let the last character near the limit arrive whole, and
    // SanitizePaste makes the exact cut.
    if (paste_.size() < MaxPasteBytes + 4)
        paste_.append(pending_, 0, std::min(take, MaxPasteBytes + 4 - paste_.size()));
    if (end == std::string::npos) {
        pending_.erase(0, take);
        return;
    }
    pending_.erase(0, end + PasteEnd.size());
    EndPaste(out);
}

void InputDecoder::EndPaste(std::vector<InputEvent>& out) {
    InputEvent event;
    event.kind = InputEvent::Kind::Paste;
    // Cleaning waits for the whole text, because a character may have been split between two
    // reads.
    event.text = SanitizePaste(paste_, MaxPasteBytes);
    out.push_back(std::move(event));
    paste_.clear();
    inPaste_ = false;
}

// Reads one item from the start of in, which must not be empty, and sets used to its length when
// it returns Done.
InputDecoder::Step InputDecoder::ParseOne(std::string_view in, size_t& used,
                                          std::vector<InputEvent>& out) {
    auto b0 = static_cast<unsigned char>(in[0]);
    if (b0 != 0x1B) {
        char32_t ch = 0;
        size_t n = DecodeUtf8(in, ch);
        if (n == 0)
            return Step::Incomplete;
        used = n;
        // The decoder also gives U+FFFD for a broken byte, which is dropped; the character itself,
        // really sent, is kept.
        if (ch != 0xFFFD || in.substr(0, n) == "\xef\xbf\xbd") {
            InputEvent event = KeyForCode(ch, ModNone);
            if (event.kind != InputEvent::Kind::None)
                out.push_back(event);
        }
        return Step::Done;
    }
    if (in.size() < 2)
        return Step::Incomplete;
    if (in[1] == '[')
        return ParseCsi(in, 2, used, out);
    if (in[1] == 'O')
        return ParseSs3(in, 2, used, out);
    if (in[1] == EscapeByte) {
        // ESC ESC [ A: some terminals send Alt+key as ESC before the key's own sequence.
        if (in.size() < 3)
            return Step::Incomplete;
        if (in[2] != '[' && in[2] != 'O') {
            // The third byte starts no sequence, so the two escapes are Alt+Escape and that byte
            // is decoded in the next round.
            out.push_back(KeyEvent(Key::Escape, ModAlt));
            used = 2;
            return Step::Done;
        }
        std::vector<InputEvent> inner;
        size_t innerUsed = 0;
        // The text passed on starts with one ESC and then [ or O, so the recursion goes one level
        // deep. For ESC ESC [ A the inner call uses 3 bytes and gives Up, which becomes Alt+Up
        // with 4 bytes used.
        if (ParseOne(in.substr(1), innerUsed, inner) == Step::Incomplete)
            return Step::Incomplete;
        for (InputEvent& event : inner) {
            if (event.kind == InputEvent::Kind::Key)
                event.modifiers |= ModAlt;
            out.push_back(event);
        }
        used = 1 + innerUsed;
        return Step::Done;
    }
    // ESC before a character or control byte: the same key with Alt.
    char32_t ch = 0;
    size_t n = DecodeUtf8(in.substr(1), ch);
    if (n == 0)
        return Step::Incomplete;
    used = 1 + n;
    // ESC x is Alt+x, and ESC with byte 1 is Ctrl+Alt+a, since KeyForCode adds Ctrl to the Alt
    // given here.
    InputEvent event = KeyForCode(ch, ModAlt);
    if (event.kind != InputEvent::Kind::None)
        out.push_back(event);
    return Step::Done;
}

InputDecoder::Step InputDecoder::ParseCsi(std::string_view in, size_t start, size_t& used,
                                          std::vector<InputEvent>& out) {
    if (in.size() <= start)
        return Step::Incomplete;
    if (in[start] == 'M') {
        // The original mouse report: three bytes of button, column and row, each plus 32.
        if (in.size() < start + 4)
            return Step::Incomplete;
        int button = static_cast<unsigned char>(in[start + 1]) - 32;
        int column = static_cast<unsigned char>(in[start + 2]) - 32;
        int row = static_cast<unsigned char>(in[start + 3]) - 32;
        // The low bits 3 mean a release in this form, which does not say which button it was.
        // Bytes 32, 33, 33 are a left press in the first cell, a click at 0, 0.
        PushMouse(button, column, row, (button & 3) != 3, out);
        used = start + 4;
        return Step::Done;
    }
    if (in[start] == '[') {
        // The Linux console's F1..F5: ESC [ [ A..E.
        if (in.size() <= start + 1)
            return Step::Incomplete;
        char c = in[start + 1];
        // The sum relies on F1 to F5 standing in sequence in Key.
        if (c >= 'A' && c <= 'E')
            out.push_back(KeyEvent(static_cast<Key>(static_cast<int>(Key::F1) + (c - 'A'))));
        used = start + 2;
        return Step::Done;
    }
    size_t i = start;
    // Parameter bytes come first, then intermediate bytes, then one final byte from 0x40 to 0x7E
    // that names the sequence.
    while (i < in.size() && in[i] >= 0x30 && in[i] <= 0x3F)
        ++i;
    while (i < in.size() && in[i] >= 0x20 && in[i] <= 0x2F)
        ++i;
    if (i >= in.size())
        return Step::Incomplete;
    char final = in[i];
    used = i + 1;
    if (final < 0x40 || final > 0x7E) {
        // Not a sequence after all: drop what was read and decode the odd byte afresh.
        used = i;
        return Step::Done;
    }
    std::string_view paramText = in.substr(start, i - start);
    if (!paramText.empty() && paramText[0] == '<') {
        if (final == 'M' || final == 'm') {
            Params p = ReadParams(paramText.substr(1));
            // A missing button counts as the left one, but missing coordinates stay at -1 and
            // PushMouse refuses them. In this form a small m as the final byte marks the release.
            PushMouse(p.value[0] < 0 ? 0 : p.value[0], p.value[1], p.value[2], final == 'M', out);
        }
        return Step::Done;
    }
    if (!paramText.empty() && (paramText[0] < '0' || paramText[0] > ';'))
        return Step::Done; // private sequences other than the mouse: nothing for us
    Params p = ReadParams(paramText);
    // The second parameter carries the modifiers: ESC [ 1 ; 5 A is Ctrl+Up.
    uint8_t modifiers = ModifiersFromParam(p.value[1]);
    switch (final) {
    case '~':
        if (p.value[0] == 200) {
            // No event comes out yet; Feed sees the flag on its next round and hands the bytes
            // after the marker to FeedPaste.
            inPaste_ = true;
            paste_.clear();
        } else if (p.value[0] == 27 && p.value[2] >= 0) {
            // A key with modifiers that the terminal reports by its code.
            InputEvent event = KeyForCode(static_cast<char32_t>(p.value[2]), modifiers);
            // Parameters 27;5;9 give Tab with Ctrl. A code that stands for no character comes back
            // as None and is dropped.
            if (event.kind != InputEvent::Kind::None)
                out.push_back(event);
        } else if (Key key = KeyForTilde(p.value[0]); key != Key::None) {
            out.push_back(KeyEvent(key, modifiers));
        }
        return Step::Done;
    case 'u':
        // Here the key's code comes first: 97;3 is Alt+a.
        if (p.value[0] >= 0) {
            InputEvent event = KeyForCode(static_cast<char32_t>(p.value[0]), modifiers);
            if (event.kind != InputEvent::Kind::None)
                out.push_back(event);
        }
        return Step::Done;
    case 'Z':
        // Shift is added because the plain sequence carries no modifier parameter.
        out.push_back(KeyEvent(Key::BackTab, ModShift | modifiers));
        return Step::Done;
    default:
        // Sequences with other final letters are used up without an event, so their bytes do not
        // show up as typed text.
        if (Key key = KeyForLetter(final); key != Key::None)
            out.push_back(KeyEvent(key, modifiers));
        return Step::Done;
    }
}

InputDecoder::Step InputDecoder::ParseSs3(std::string_view in, size_t start, size_t& used,
                                          std::vector<InputEvent>& out) {
    size_t i = start;
    int modifierParam = 0;
    while (i < in.size() && in[i] >= '0' && in[i] <= '9') {
        modifierParam = modifierParam * 10 + (in[i] - '0');
        ++i;
        // Stopping after four digits keeps the number at 9999 or less, so it cannot overflow.
        if (i - start > 3)
            break;
    }
    if (i >= in.size())
        return Step::Incomplete;
    char final = in[i];
    used = i + 1;
    // Some terminals put the modifier before the final letter: ESC O 5 P is Ctrl+F1. Without
    // digits the 0 gives no modifiers.
    uint8_t modifiers = ModifiersFromParam(modifierParam);
    // The keypad's Enter in application mode.
    if (final == 'M')
        out.push_back(KeyEvent(Key::Enter, modifiers));
    else if (Key key = KeyForLetter(final); key != Key::None)
        out.push_back(KeyEvent(key, modifiers));
    else if (final < 0x20 || final == 0x7F)
        used = i; // a control byte ends nothing: decode it afresh
    return Step::Done;
}

} // namespace platform
