#include "tools/vkc/json.h"

#include "tools/vkc/utf8.h"

namespace {

char* PutEscape(char* out, char16_t c) {
    static const char hex[] = "0123456789ABCDEF";
    *out++ = '\\';
    *out++ = 'u';
    *out++ = hex[(c >> 12) & 0xF];
    *out++ = hex[(c >> 8) & 0xF];
    *out++ = hex[(c >> 4) & 0xF];
    *out++ = hex[c & 0xF];
    return out;
}

} // namespace

void WriteJsonString(OutBuffer& out, const char16_t* text) {
    size_t n = 0;
    if (text != nullptr) {
        while (text[n] != 0) {
            ++n;
        }
    }
    // Six bytes per code unit is the most any unit takes (\uXXXX), plus the quotes.
    char* o = out.Reserve(n * 6 + 2);
    *o++ = '"';
    const char16_t* p = text;
    const char16_t* end = text + n;
    while (p < end) {
        char16_t c = *p;
        if (c >= 0x20 && c < 0x7F && c != '"' && c != '\\') {
            *o++ = char(c);
            ++p;
            continue;
        }
        switch (c) {
        case '"':
            *o++ = '\\', *o++ = '"';
            ++p;
            continue;
        case '\\':
            *o++ = '\\', *o++ = '\\';
            ++p;
            continue;
        case '\n':
            *o++ = '\\', *o++ = 'n';
            ++p;
            continue;
        case '\r':
            *o++ = '\\', *o++ = 'r';
            ++p;
            continue;
        case '\t':
            *o++ = '\\', *o++ = 't';
            ++p;
            continue;
        default:
            break;
        }
        if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            // Control characters, C1 and DEL included, never reach a terminal raw.
            o = PutEscape(o, c);
            ++p;
        } else if (IsHighSurrogate(c) && p + 1 < end && IsLowSurrogate(p[1])) {
            o = EncodeUtf8(p, 2, o);
            p += 2;
        } else if (IsHighSurrogate(c) || IsLowSurrogate(c)) {
            o = PutEscape(o, c);
            ++p;
        } else {
            o = EncodeUtf8(p, 1, o);
            ++p;
        }
    }
    *o++ = '"';
    out.Commit(o);
}
