/*
 * Decodes UTF-8 strictly, one character at a time, and builds on that to clean a pasted text. A
 * result of 0 from the decoder means that more bytes are needed, which a caller reading a stream
 * can wait for, while SanitizePaste has the whole text and treats it as a broken last character.
 */
#include "platform/frontends/input_text.h"

#include "platform/system/utf.h"

#include <algorithm>

namespace platform {

namespace {

bool IsScalar(char32_t ch) {
    return ch <= 0x10FFFF && (ch < 0xD800 || ch > 0xDFFF);
}

} // namespace

size_t DecodeUtf8(std::string_view bytes, char32_t& ch) {
    if (bytes.empty())
        return 0;
    auto b0 = static_cast<unsigned char>(bytes[0]);
    if (b0 < 0x80) {
        ch = b0;
        return 1;
    }
    size_t length;
    char32_t value;
    char32_t minimum;
    // C0 and C1 could only start overlong forms of ASCII, and F5 and above would pass 0x10FFFF, so
    // they are refused as lead bytes.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        length = 2;
        value = b0 & 0x1F;
        minimum = 0x80;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        length = 3;
        value = b0 & 0x0F;
        minimum = 0x800;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        length = 4;
        value = b0 & 0x07;
        minimum = 0x10000;
    } else {
        ch = 0xFFFD;
        return 1;
    }
    for (size_t i = 1; i < length; ++i) {
        if (i >= bytes.size())
            return 0;
        auto b = static_cast<unsigned char>(bytes[i]);
        if ((b & 0xC0) != 0x80) {
            ch = 0xFFFD;
            // Only the lead byte is used up, so the byte that broke the sequence is decoded
            // afresh.
            return 1;
        }
        value = (value << 6) | (b & 0x3F);
    }
    // Overlong forms and surrogates are refused here: E0 80 80 gives 0, below 0x800.
    if (value < minimum || !IsScalar(value)) {
        ch = 0xFFFD;
        return 1;
    }
    ch = value;
    return length;
}

std::string SanitizePaste(std::string_view raw, size_t maxBytes) {
    std::string text;
    text.reserve(std::min(raw.size(), maxBytes));
    while (!raw.empty()) {
        char32_t ch = 0;
        size_t n = DecodeUtf8(raw, ch);
        if (n == 0) {
            // Cut inside a character at the very end.
            ch = 0xFFFD;
            n = raw.size();
        }
        raw.remove_prefix(n);
        bool control = ch < 0x20 || (ch >= 0x7F && ch < 0xA0);
        if (control && ch != '\t' && ch != '\n' && ch != '\r')
            continue;
        std::string encoded;
        AppendUtf8(encoded, ch);
        // Stopping, rather than skipping to a shorter character, keeps the result a prefix of the
        // cleaned text.
        if (text.size() + encoded.size() > maxBytes)
            break;
        text += encoded;
    }
    return text;
}

} // namespace platform
