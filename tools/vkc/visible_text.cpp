/*
 * Turns text into a form fit for a terminal by copying it in runs and putting an escape in place
 * of each character that must not act there. WriteVisible scans the bytes and keeps the start of
 * the pending run; HiddenAt decodes the few multi-byte sequences that need hiding, and PutEscape
 * spells their code points in hex. The string form runs the same scan into a local buffer and
 * copies what is pending there.
 */
#include "tools/vkc/visible_text.h"

namespace {

constexpr char HexDigits[] = "0123456789abcdef";

// Writes the highest hex digit first: value 0x1B with two digits takes shifts 4 and 0 and gives
// \x1b. Bits above the given digits are dropped.
void PutEscape(OutBuffer& out, char kind, unsigned value, int digits) {
    char* at = out.Reserve(2 + size_t(digits));
    *at++ = '\\';
    *at++ = kind;
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        *at++ = HexDigits[(value >> shift) & 0xF];
    out.Commit(at);
}

// The code point of a two- or three-byte sequence at text[i] that must not reach the terminal
// as it is, or 0.
unsigned HiddenAt(std::string_view text, size_t i, size_t& length) {
    // Reads past the end give 0, which matches no lead or continuation byte, so a sequence cut
    // short is never taken for a hidden one.
    auto byte = [&](size_t k) {
        return k < text.size() ? static_cast<unsigned char>(text[k]) : 0u;
    };
    const unsigned lead = byte(i);
    if (lead == 0xC2 && byte(i + 1) >= 0x80 && byte(i + 1) <= 0x9F) {
        length = 2;
        return byte(i + 1); // U+0080-U+009F
    }
    if (lead == 0xC2 && byte(i + 1) == 0xAD) {
        length = 2;
        return 0x00AD; // the soft hyphen
    }
    if (lead == 0xD8 && byte(i + 1) == 0x9C) {
        length = 2;
        return 0x061C;
    }
    if (lead == 0xE2 && (byte(i + 1) == 0x80 || byte(i + 1) == 0x81)) {
        // E2 81 A6 gives 0x2000 | 1 << 6 | 0x26, which is 0x2066.
        const unsigned code = 0x2000 | ((byte(i + 1) & 0x3F) << 6) | (byte(i + 2) & 0x3F);
        const bool hidden = code == 0x200B || code == 0x200E || code == 0x200F ||
                            (code >= 0x2028 && code <= 0x202E) ||
                            (code >= 0x2060 && code <= 0x2064) ||
                            (code >= 0x2066 && code <= 0x206F);
        length = 3;
        // The mask above drops the top bits, so without this check E2 80 0B would also pass for
        // U+200B.
        return hidden && (byte(i + 2) & 0xC0) == 0x80 ? code : 0;
    }
    if (lead == 0xEF && byte(i + 1) == 0xBB && byte(i + 2) == 0xBF) {
        length = 3;
        return 0xFEFF;
    }
    if (lead == 0xEF && byte(i + 1) == 0xBF && byte(i + 2) >= 0xB9 && byte(i + 2) <= 0xBB) {
        length = 3;
        return 0xFFF0 | (byte(i + 2) & 0x0F); // the interlinear annotation controls
    }
    if (lead == 0xF3 && byte(i + 1) == 0xA0 && (byte(i + 2) == 0x80 || byte(i + 2) == 0x81) &&
        (byte(i + 3) & 0xC0) == 0x80) {
        length = 4;
        return 0xE0000 | ((byte(i + 2) & 0x3F) << 6) | (byte(i + 3) & 0x3F); // a tag character
    }
    return 0;
}

} // namespace

void WriteVisible(std::string_view text, OutBuffer& out) {
    size_t plain = 0; // start of the run of bytes that go out as they are
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c >= 0x20 && c < 0x7F && c != '\\') {
            ++i;
            continue;
        }
        size_t length = 1;
        unsigned hidden = 0;
        char kind = 'x';
        if (c == '\\') {
            hidden = '\\';
        } else if (c < 0x20 || c == 0x7F) {
            if (c == '\t' || c == '\n') {
                ++i;
                continue;
            }
            hidden = c;
        } else {
            hidden = HiddenAt(text, i, length);
            kind = hidden > 0xFFFF ? 'U' : 'u';
            if (hidden == 0) {
                // One byte is enough: continuation bytes match no lead in HiddenAt, so they join
                // the run in turn.
                ++i;
                continue;
            }
        }
        // The run before the escape must go out first to keep the order.
        out.Write(text.substr(plain, i - plain));
        if (c == '\\')
            out.Write("\\\\");
        else
            PutEscape(out, kind, hidden, kind == 'x' ? 2 : hidden > 0xFFFF ? 8 : 4);
        i += length;
        plain = i;
    }
    out.Write(text.substr(plain));
}

std::string VisibleText(std::string_view text) {
    OutBuffer out(nullptr, text.size() + 64);
    WriteVisible(text, out);
    return std::string(out.Pending());
}
