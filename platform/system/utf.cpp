#include "platform/system/utf.h"

#include "platform/system/utf_paths.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

namespace {

constexpr char32_t Replacement = 0xFFFD;

// Stores c at units[at] as one unit or a surrogate pair; returns the index after it.
size_t PutUtf16(char16_t* units, size_t at, char32_t c) {
    if (c < 0x10000) {
        units[at++] = static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        units[at++] = static_cast<char16_t>(0xD800 + (c >> 10));
        units[at++] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
    return at;
}

bool IsHigh(char16_t c) {
    return c >= 0xD800 && c <= 0xDBFF;
}
bool IsLow(char16_t c) {
    return c >= 0xDC00 && c <= 0xDFFF;
}

} // namespace

void AppendUtf8(std::string& out, std::u16string_view text) {
    out.reserve(out.size() + text.size());
    size_t i = 0;
    while (i < text.size()) {
        char16_t c = text[i];
        if (c < 0x80) {
            out.push_back(static_cast<char>(c));
            ++i;
        } else if (IsHigh(c) && i + 1 < text.size() && IsLow(text[i + 1])) {
            char32_t pair = 0x10000 + ((char32_t(c) - 0xD800) << 10) + (text[i + 1] - 0xDC00);
            AppendUtf8(out, pair);
            i += 2;
        } else {
            AppendUtf8(out, IsHigh(c) || IsLow(c) ? Replacement : char32_t(c));
            ++i;
        }
    }
}

namespace {

// Decodes the sequence whose lead byte (0x80 or more) is text[i]; returns the index after it.
// An invalid sequence (valid false) ends at the byte that broke it, or after a bad lead byte.
inline size_t DecodeSequence(std::string_view text, size_t i, char32_t& c, bool& valid) {
    const size_t n = text.size();
    auto b0 = static_cast<unsigned char>(text[i]);
    // Lead byte: the number of continuation bytes and the range of the second byte that
    // keeps the sequence shortest-form, below U+10FFFF and outside the surrogates.
    int more;
    unsigned char low = 0x80, high = 0xBF;
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        more = 1;
        c = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        more = 2;
        c = b0 & 0x0F;
        if (b0 == 0xE0)
            low = 0xA0;
        else if (b0 == 0xED)
            high = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        more = 3;
        c = b0 & 0x07;
        if (b0 == 0xF0)
            low = 0x90;
        else if (b0 == 0xF4)
            high = 0x8F;
    } else {
        c = 0;
        valid = false;
        return i + 1;
    }
    size_t j = i + 1;
    valid = true;
    for (int k = 0; k < more; ++k, ++j) {
        if (j >= n) {
            valid = false;
            break;
        }
        auto b = static_cast<unsigned char>(text[j]);
        unsigned char lo = k == 0 ? low : 0x80;
        unsigned char hi = k == 0 ? high : 0xBF;
        if (b < lo || b > hi) {
            valid = false;
            break;
        }
        c = (c << 6) | (b & 0x3F);
    }
    return j;
}

// Widens the run of ASCII bytes at the start of text into out, which has room for n + 16
// units; returns how many bytes it took.
size_t WidenAsciiPlain(const char* text, size_t n, char16_t* out) {
    size_t i = 0;
    while (i < n && static_cast<unsigned char>(text[i]) < 0x80) {
        out[i] = static_cast<unsigned char>(text[i]);
        ++i;
    }
    return i;
}

#if defined(__SSE2__)
// Sixteen bytes at a time while whole blocks are left. A shorter tail of ASCII goes as two
// blocks that overlap, the second one ending at the end of text, so nothing past the end is
// ever read; a tail with other bytes goes byte by byte.
size_t WidenAsciiSse2(const char* text, size_t n, char16_t* out) {
    const __m128i zero = _mm_setzero_si128();
    size_t i = 0;
    while (n - i >= 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text + i));
        unsigned high = unsigned(_mm_movemask_epi8(bytes)); // bytes of 0x80 or more
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(bytes, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i + 8), _mm_unpackhi_epi8(bytes, zero));
        if (high == 0) {
            i += 16;
            continue;
        }
        return i + size_t(std::countr_zero(high));
    }
    if (n - i >= 8) {
        __m128i first = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + i));
        __m128i last = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(text + n - 8));
        if ((_mm_movemask_epi8(_mm_or_si128(first, last)) & 0xFF) == 0) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), _mm_unpacklo_epi8(first, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + n - 8),
                             _mm_unpacklo_epi8(last, zero));
            return n;
        }
    } else if (n - i >= 4) {
        uint32_t first, last;
        std::memcpy(&first, text + i, 4);
        std::memcpy(&last, text + n - 4, 4);
        if (((first | last) & 0x80808080u) == 0) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + i),
                             _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(first)), zero));
            _mm_storel_epi64(reinterpret_cast<__m128i*>(out + n - 4),
                             _mm_unpacklo_epi8(_mm_cvtsi32_si128(int(last)), zero));
            return n;
        }
    }
    while (i < n && static_cast<unsigned char>(text[i]) < 0x80) {
        out[i] = static_cast<unsigned char>(text[i]);
        ++i;
    }
    return i;
}

#endif

// The decoder with the given way of widening ASCII runs.
template <size_t (*Widen)(const char*, size_t, char16_t*)>
size_t DecodeWith(std::string_view text, char16_t* units) {
    // A UTF-8 text never has fewer bytes than its UTF-16 form has units: room for one unit per
    // byte (and sixteen more for the last block) lets the ASCII runs be widened in place.
    size_t written = 0;
    size_t i = 0;
    const size_t n = text.size();
    while (i < n) {
        auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            size_t run = Widen(text.data() + i, n - i, units + written);
            i += run;
            written += run;
            continue;
        }
        char32_t c;
        bool valid;
        size_t j = DecodeSequence(text, i, c, valid);
        // An invalid sequence is replaced once and reading resumes at the byte that broke it.
        // Every unit written has a byte of its own (a pair has four), so the room suffices.
        written = PutUtf16(units, written, valid ? c : Replacement);
        i = j;
    }
    return written;
}

} // namespace

namespace utf_paths {

size_t DecodeUtf8Plain(std::string_view text, char16_t* units) {
    return DecodeWith<WidenAsciiPlain>(text, units);
}

#if defined(__SSE2__)
size_t DecodeUtf8Sse2(std::string_view text, char16_t* units) {
    return DecodeWith<WidenAsciiSse2>(text, units);
}

size_t DecodeReadingAheadSse2(std::string_view text, char16_t* units) {
    const __m128i zero = _mm_setzero_si128();
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t written = 0;
    size_t i = 0;
    while (i < n) {
        // 32 bytes, the last of them perhaps past the end; the units they make are stored
        // whole (the room holds 32 more) and count only as far as the ASCII reaches.
        uint64_t high = 0;
        for (int part = 0; part < 2; ++part) {
            __m128i block =
                _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i + 16 * part));
            high |= uint64_t(unsigned(_mm_movemask_epi8(block))) << (16 * part);
            char16_t* out = units + written + 16 * part;
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_unpacklo_epi8(block, zero));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8), _mm_unpackhi_epi8(block, zero));
        }
        size_t ascii = size_t(std::countr_zero(high | (uint64_t{1} << 32)));
        if (ascii >= n - i)
            return written + (n - i);
        i += ascii;
        written += ascii;
        if (ascii == 32)
            continue;
        // Two bytes, the letters of most alphabets beside the Latin one, without the general
        // decoder.
        if (bytes[i] >= 0xC2 && bytes[i] <= 0xDF && i + 1 < n && (bytes[i + 1] & 0xC0) == 0x80) {
            units[written++] =
                static_cast<char16_t>(((bytes[i] & 0x1F) << 6) | (bytes[i + 1] & 0x3F));
            i += 2;
            continue;
        }
        char32_t c;
        bool valid;
        size_t j = DecodeSequence(text, i, c, valid);
        written = PutUtf16(units, written, valid ? c : Replacement);
        i = j;
    }
    return written;
}
#endif

} // namespace utf_paths

void AppendUtf16(std::u16string& out, std::string_view text) {
    size_t base = out.size();
    out.resize(base + text.size() + 16);
    out.resize(base + DecodeUtf8(text, out.data() + base));
}

size_t DecodeUtf8(std::string_view text, char16_t* units) {
#if defined(__SSE2__)
    return utf_paths::DecodeUtf8Sse2(text, units);
#else
    return utf_paths::DecodeUtf8Plain(text, units);
#endif
}

size_t DecodeUtf8ReadingAhead(std::string_view text, char16_t* units) {
#if defined(__SSE2__)
    return utf_paths::DecodeReadingAheadSse2(text, units);
#else
    return DecodeUtf8(text, units);
#endif
}

std::string ToUtf8(std::u16string_view text) {
    std::string out;
    AppendUtf8(out, text);
    return out;
}

void AppendUtf8(std::string& out, char32_t c) {
    if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000))
        c = Replacement;
    if (c < 0x80) {
        out.push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (c >> 6)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (c >> 12)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (c >> 18)));
        out.push_back(static_cast<char>(0x80 | ((c >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((c >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

std::u16string ToUtf16(std::string_view text) {
    std::u16string out;
    AppendUtf16(out, text);
    return out;
}

size_t ValidUtf8Length(std::string_view text) {
    size_t i = 0;
    while (i < text.size()) {
        if (static_cast<unsigned char>(text[i]) < 0x80) {
            ++i;
            continue;
        }
        char32_t c;
        bool valid;
        size_t j = DecodeSequence(text, i, c, valid);
        if (!valid)
            return i;
        i = j;
    }
    return i;
}

// A plain scan: a faster one would have to read past the terminator.
size_t UnitCount(const char16_t* text) {
    size_t n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

std::string ToUtf8(const char16_t* text) {
    return text != nullptr ? ToUtf8(std::u16string_view(text)) : std::string();
}

} // namespace platform
