/*
 * Feeds raw terminal bytes to the input decoder and checks the key, click, wheel and paste events
 * that come out. Events are compared as short strings: Show renders the actual ones, and K and C
 * render the expected keys through that same function. The table tests give the decoder a whole
 * input and then let the escape delay expire. The later tests drive Feed, Expire and Finish
 * themselves, to check what is held back between reads and when a paste ends.
 */
#include "platform/frontends/terminal/input_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

using Kind = InputEvent::Kind;

// Uses a fresh decoder for each input, so no state leaks from one case to the next.
std::vector<InputEvent> Decode(std::string_view bytes) {
    InputDecoder decoder;
    std::vector<InputEvent> events;
    decoder.Feed(bytes, events);
    // Settles what is still waiting: a lone ESC becomes the Escape key, ESC with "[" becomes
    // alt+[, and a longer unfinished sequence is dropped.
    decoder.Expire(events);
    return events;
}

// Only the fields that matter for the kind are shown, so the others do not take part in the
// comparison. Wheel events show no modifiers, so these tests do not check them there.
std::string Show(const InputEvent& e) {
    switch (e.kind) {
    case Kind::Key:
        return "key" + std::to_string(static_cast<int>(e.key)) + "/" + std::to_string(e.ch) + "/m" +
               std::to_string(e.modifiers);
    case Kind::Click:
        return "click" + std::to_string(e.x) + "," + std::to_string(e.y) + "/m" +
               std::to_string(e.modifiers);
    case Kind::Paste:
        return "paste:" + e.text;
    case Kind::Wheel:
        return "wheel" + std::to_string(e.x) + "," + std::to_string(e.y) + "/" +
               (e.wheel > 0 ? "+" : "") + std::to_string(e.wheel);
    default:
        return "kind" + std::to_string(static_cast<int>(e.kind));
    }
}

// Builds an event and renders it with Show, so the expected text follows the enum's numbers and
// the format without being written out by hand.
std::string K(Key key, uint8_t mods = ModNone, char32_t ch = 0) {
    InputEvent e;
    e.kind = Kind::Key;
    e.key = key;
    e.ch = ch;
    e.modifiers = mods;
    return Show(e);
}
std::string C(char32_t ch, uint8_t mods = ModNone) {
    return K(Key::Char, mods, ch);
}

std::vector<std::string> ShowAll(const std::vector<InputEvent>& events) {
    std::vector<std::string> shown;
    for (const InputEvent& e : events)
        shown.push_back(Show(e));
    return shown;
}

TEST(InputDecoder, DecodesKeys) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;
    };
    const uint8_t SA = ModShift | ModAlt;
    // The second parameter of a sequence is 1 plus the modifier bits shift 1, alt 2, ctrl 4 and
    // meta 8: 5 is ctrl, 4 is shift and alt, 9 is meta. In the "u" form 97;2 is shift with "a" and
    // is expected as a plain "A". The rejected codes are 1114112 (0x110000, past Unicode's end),
    // 55296 (0xD800, a surrogate) and 155 (0x9B, a C1 control). Literals are split after a hex
    // escape where the next letter would be read as another hex digit.
    const Case cases[] = {
        {"ascii", "aZ~", {C(U'a'), C(U'Z'), C(U'~')}},
        {"utf-8", "ü日😀", {C(U'ü'), C(U'日'), C(U'😀')}},
        {"enter", "\r", {K(Key::Enter)}},
        {"line feed", "\n", {K(Key::Enter)}},
        {"tab", "\t", {K(Key::Tab)}},
        {"backspace", "\x7f", {K(Key::Backspace)}},
        {"ctrl+h", "\x08", {K(Key::Backspace)}},
        {"ctrl+a", "\x01", {C(U'a', ModCtrl)}},
        {"ctrl+z", "\x1a", {C(U'z', ModCtrl)}},
        {"ctrl+space", std::string(1, '\0'), {C(U' ', ModCtrl)}},
        {"ctrl+backslash", "\x1c", {C(U'\\', ModCtrl)}},
        {"escape", "\x1b", {K(Key::Escape)}},
        {"alt+x", "\x1bx", {C(U'x', ModAlt)}},
        {"alt+ö", "\x1b\xc3\xb6", {C(U'ö', ModAlt)}},
        {"alt+enter", "\x1b\r", {K(Key::Enter, ModAlt)}},
        {"alt+ctrl+a", "\x1b\x01", {C(U'a', ModAlt | ModCtrl)}},
        {"alt+[", "\x1b[", {C(U'[', ModAlt)}},
        {"shift+tab", "\x1b[Z", {K(Key::BackTab, ModShift)}},
        {"arrows",
         "\x1b[A\x1b[B\x1b[C\x1b[D",
         {K(Key::Up), K(Key::Down), K(Key::Right), K(Key::Left)}},
        {"application arrows", "\x1bOA\x1bOD", {K(Key::Up), K(Key::Left)}},
        {"ctrl+up", "\x1b[1;5A", {K(Key::Up, ModCtrl)}},
        {"shift+alt+right", "\x1b[1;4C", {K(Key::Right, SA)}},
        {"meta counts as alt", "\x1b[1;9D", {K(Key::Left, ModAlt)}},
        {"alt+up as two escapes", "\x1b\x1b[A", {K(Key::Up, ModAlt)}},
        {"home end",
         "\x1b[H\x1b[F\x1bOH\x1bOF",
         {K(Key::Home), K(Key::End), K(Key::Home), K(Key::End)}},
        {"home end tilde",
         "\x1b[1~\x1b[4~\x1b[7~\x1b[8~",
         {K(Key::Home), K(Key::End), K(Key::Home), K(Key::End)}},
        {"insert delete", "\x1b[2~\x1b[3~", {K(Key::Insert), K(Key::Delete)}},
        {"ctrl+delete", "\x1b[3;5~", {K(Key::Delete, ModCtrl)}},
        {"page up down", "\x1b[5~\x1b[6~", {K(Key::PageUp), K(Key::PageDown)}},
        {"f1-f4", "\x1bOP\x1bOQ\x1bOR\x1bOS", {K(Key::F1), K(Key::F2), K(Key::F3), K(Key::F4)}},
        {"shift+f1", "\x1b[1;2P", {K(Key::F1, ModShift)}},
        {"f1-f5 console", "\x1b[[A\x1b[[E", {K(Key::F1), K(Key::F5)}},
        {"f1 tilde", "\x1b[11~", {K(Key::F1)}},
        {"f5-f12",
         "\x1b[15~\x1b[17~\x1b[18~\x1b[19~\x1b[20~\x1b[21~\x1b[23~\x1b[24~",
         {K(Key::F5), K(Key::F6), K(Key::F7), K(Key::F8), K(Key::F9), K(Key::F10), K(Key::F11),
          K(Key::F12)}},
        {"keypad enter", "\x1bOM", {K(Key::Enter)}},
        {"other keys by code",
         "\x1b[27;5;105~\x1b[27;2;9~",
         {C(U'i', ModCtrl), K(Key::BackTab, ModShift)}},
        {"keys by code, u form",
         "\x1b[97;5u\x1b[97;2u\x1b[13;3u\x1b[27u",
         {C(U'a', ModCtrl), C(U'A'), K(Key::Enter, ModAlt), K(Key::Escape)}},
        {"unknown sequences are dropped", "\x1b[99~\x1b[?1;2c\x1b[Ix", {C(U'x')}},
        {"invalid utf-8 is dropped",
         "\xff"
         "a\xc3(",
         {C(U'a'), C(U'(')}},
        {"c1 controls are dropped",
         "\xc2\x9b"
         "b",
         {C(U'b')}},
        {"a control byte breaks a sequence", "\x1b[1\x01", {C(U'a', ModCtrl)}},
        {"unfinished sequence is dropped", "\x1b[1;5", {}},
        {"codes that are no character", "\x1b[1114112u\x1b[55296u\x1b[27;5;155~", {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowAll(Decode(c.bytes)), c.expected) << c.name;
}

TEST(InputDecoder, SequencesSplitAcrossReadsAndTheEscapeDelay) {
    InputDecoder decoder;
    std::vector<InputEvent> events;
    // A modified arrow, a three-byte character and a mouse report, each of which must survive
    // being cut at every byte.
    const std::string bytes = "\x1b[1;5A"
                              "\xe6\x97\xa5"
                              "\x1b[<0;5;7M";
    // Expire is not called between the bytes, so the decoder has to carry the unfinished part from
    // one Feed to the next.
    for (char b : bytes)
        decoder.Feed(std::string_view(&b, 1), events);
    EXPECT_EQ(ShowAll(events),
              (std::vector<std::string>{K(Key::Up, ModCtrl), C(U'日'), "click4,6/m0"}));
    // Each sequence was complete, so nothing may be left waiting for the escape delay.
    EXPECT_FALSE(decoder.Pending());

    // A lone ESC waits; when the delay passes without more bytes, it is the Escape key.
    events.clear();
    decoder.Feed("\x1b", events);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(decoder.Pending());
    decoder.Expire(events);
    EXPECT_EQ(ShowAll(events), std::vector<std::string>{K(Key::Escape)});
    EXPECT_FALSE(decoder.Pending());

    // An over-long sequence is garbage and does not block what follows.
    events.clear();
    // The "x" comes in a separate read and could itself end such a sequence. That it arrives as a
    // character shows the decoder had already given the sequence up.
    decoder.Feed("\x1b[" + std::string(100, '1'), events);
    decoder.Feed("x", events);
    EXPECT_EQ(ShowAll(events), std::vector<std::string>{C(U'x')});
}

TEST(InputDecoder, MouseReportsBecomeClicksOnPressOfTheLeftButtonAndWheelTurns) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;
    };
    // In the form with "<" the numbers are button, column and row, counted from 1, and a final "M"
    // is a press, "m" a release. Button 0 is left and 2 right; 16 adds ctrl, 32 marks motion, 64
    // and 65 are the wheel up and down. The older form sends each number as one byte with 32
    // added, so char(33 + 9) is column 10, reported as 9. Position 0 would become -1 and is
    // dropped.
    const Case cases[] = {
        {"sgr press", "\x1b[<0;1;1M", {"click0,0/m0"}},
        {"sgr release", "\x1b[<0;10;5m", {}},
        {"sgr far", "\x1b[<0;300;200M", {"click299,199/m0"}},
        {"sgr right button", "\x1b[<2;10;5M", {}},
        {"sgr wheel", "\x1b[<64;10;5M\x1b[<65;10;5M", {"wheel9,4/+1", "wheel9,4/-1"}},
        {"sgr drag", "\x1b[<32;10;5M", {}},
        {"sgr ctrl+click", "\x1b[<16;3;4M", {"click2,3/m" + std::to_string(ModCtrl)}},
        {"sgr zero position", "\x1b[<0;0;0M", {}},
        {"x10 press",
         std::string("\x1b[M") + char(32) + char(33 + 9) + char(33 + 4),
         {"click9,4/m0"}},
        {"x10 release", std::string("\x1b[M") + char(35) + char(40) + char(40), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowAll(Decode(c.bytes)), c.expected) << c.name;
}

TEST(InputDecoder, BracketedPasteIsOneEvent) {
    struct Case {
        const char* name;
        std::string bytes;
        std::vector<std::string> expected;
    };
    // Between the markers nothing is decoded as a key: of ESC [ A only the ESC is removed. A bad
    // byte turns into U+FFFD here (ef bf bd), whereas among typed keys it is dropped. An empty
    // paste still gives an event, and an end marker without a start gives none.
    const Case cases[] = {
        {"lines kept", "\x1b[200~one|1\rtwo|2\nthree\x1b[201~", {"paste:one|1\rtwo|2\nthree"}},
        {"keys around", "a\x1b[200~x\x1b[201~b", {C(U'a'), "paste:x", C(U'b')}},
        {"escape sequences inside are text", "\x1b[200~\x1b[A\x1b[201~", {"paste:[A"}},
        {"controls dropped, tabs kept",
         "\x1b[200~a\tb\x07\x1b"
         "c\x7f\x1b[201~",
         {"paste:a\tbc"}},
        {"invalid utf-8 replaced",
         "\x1b[200~\xff\xc3\xbc\x1b[201~",
         {"paste:\xef\xbf\xbd\xc3\xbc"}},
        {"empty", "\x1b[200~\x1b[201~", {"paste:"}},
        {"stray end", "\x1b[201~z", {C(U'z')}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ShowAll(Decode(c.bytes)), c.expected) << c.name;
}

TEST(InputDecoder, LongPasteInPiecesWithTheEndMarkerSplit) {
    std::string text;
    // The text comes to 46,890 bytes with two-byte letters in each line, and comparing it whole
    // requires the paste limit to be no smaller.
    for (int line = 0; line < 2000; ++line)
        text += "Wort " + std::to_string(line) + "|слово ü\r";
    const std::string bytes = text + "\x1b[201~q";
    // Pieces of 1, 3 and 7 bytes cut through characters, and the small ones also through the
    // six-byte end marker; 4096 is more like a real read.
    for (size_t piece : {1u, 3u, 7u, 4096u}) {
        InputDecoder decoder;
        std::vector<InputEvent> events;
        decoder.Feed("\x1b[200~", events);
        for (size_t i = 0; i < bytes.size(); i += piece) {
            decoder.Feed(std::string_view(bytes).substr(i, piece), events);
            // The escape delay passing in the middle of a paste changes nothing.
            decoder.Expire(events);
        }
        // Stops the test here on a wrong count, because the next lines index both events.
        ASSERT_EQ(events.size(), 2u) << piece;
        EXPECT_EQ(events[0].kind, Kind::Paste);
        EXPECT_EQ(events[0].text, text) << piece;
        EXPECT_EQ(Show(events[1]), C(U'q'));
    }
}

TEST(InputDecoder, PasteIsBoundedAndEndsWithTheInput) {
    InputDecoder decoder;
    std::vector<InputEvent> events;
    decoder.Feed("\x1b[200~", events);
    const std::string chunk(1000, 'x');
    // Sends at least twice the limit. The surplus must be discarded while the paste stays open, so
    // no event may appear yet.
    for (size_t sent = 0; sent < 2 * InputDecoder::MaxPasteBytes; sent += chunk.size())
        decoder.Feed(chunk, events);
    decoder.Feed("\xc3", events);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(decoder.InPaste());
    // No end marker ever came; the end of the input closes the paste and delivers what was kept.
    decoder.Finish(events);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].text.size(), InputDecoder::MaxPasteBytes);

    // A cut inside a character never leaves half of it.
    EXPECT_EQ(SanitizePaste("ab\xc3\xbc", 3), "ab");
    // Here the input itself ends inside the character, not the limit, so the broken byte is
    // replaced: three bytes in, five out, still within 10.
    EXPECT_EQ(SanitizePaste("ab\xc3", 10), "ab\xef\xbf\xbd");
}

} // namespace
} // namespace platform
