#include "platform/system/native_text.h"

#include "platform/system/utf.h"

namespace platform {

namespace {

constexpr char16_t FirstKeptByte = 0xDC80;
constexpr char16_t LastKeptByte = 0xDCFF;

bool IsHigh(char16_t unit) {
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool IsLow(char16_t unit) {
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

// Each byte of an invalid sequence becomes one unit (U+FFFD or the byte kept), so that a name
// cut inside a character shows how many bytes it lost.
std::u16string Decode(std::string_view bytes, bool keepBytes) {
    std::u16string out;
    out.reserve(bytes.size());
    while (!bytes.empty()) {
        const size_t valid = ValidUtf8Length(bytes);
        AppendUtf16(out, bytes.substr(0, valid));
        if (valid == bytes.size())
            break;
        const auto byte = static_cast<unsigned char>(bytes[valid]);
        out.push_back(keepBytes ? static_cast<char16_t>(0xDC00 + byte) : u'\xFFFD');
        bytes.remove_prefix(valid + 1);
    }
    return out;
}

} // namespace

std::string NativeFromText(std::u16string_view text) {
    std::string out;
    out.reserve(text.size());
    size_t start = 0; // of the run of text not yet converted
    for (size_t i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i];
        if (IsHigh(unit) && i + 1 < text.size() && IsLow(text[i + 1])) {
            ++i; // a pair
            continue;
        }
        if (unit < FirstKeptByte || unit > LastKeptByte)
            continue;
        AppendUtf8(out, text.substr(start, i - start));
        out.push_back(static_cast<char>(unit - 0xDC00));
        start = i + 1;
    }
    AppendUtf8(out, text.substr(start));
    return out;
}

std::u16string TextFromNative(std::string_view bytes) {
    return Decode(bytes, false);
}

std::u16string PathTextFromNative(std::string_view bytes) {
    return Decode(bytes, true);
}

bool IsExactNative(std::string_view bytes) {
    return ValidUtf8Length(bytes) == bytes.size();
}

} // namespace platform
