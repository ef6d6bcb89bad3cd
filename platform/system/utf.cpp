#include "platform/system/utf.h"

#include "platform/system/utf_paths.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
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

#if defined(__SSE2__)

// Decodes characters one at a time from i until the byte at stop (or the end) is reached;
// returns where it stopped, which may be a few bytes past stop.
size_t DecodeBytes(std::string_view text, size_t i, size_t stop, char16_t* units, size_t& written) {
    const size_t n = text.size();
    if (stop > n)
        stop = n;
    while (i < stop) {
        auto b0 = static_cast<unsigned char>(text[i]);
        if (b0 < 0x80) {
            units[written++] = b0;
            ++i;
            continue;
        }
        char32_t c;
        bool valid;
        size_t j = DecodeSequence(text, i, c, valid);
        written = PutUtf16(units, written, valid ? c : Replacement);
        i = j;
    }
    return i;
}

// The bytes a block reads: its sixteen and the continuation bytes of a letter that starts in
// its last two.
constexpr size_t BlockBytes = 18;

inline __m128i LoadBytes(const unsigned char* at) {
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

inline unsigned ByteBits(__m128i lanes) {
    return unsigned(_mm_movemask_epi8(lanes));
}

// Bytes whose value lies in lo..hi, compared as signed bytes after moving 0x80 to 0.
inline __m128i BytesIn(__m128i flipped, int lo, int hi) {
    return _mm_and_si128(_mm_cmpgt_epi8(flipped, _mm_set1_epi8(char(lo - 0x80 - 1))),
                         _mm_cmplt_epi8(flipped, _mm_set1_epi8(char(hi - 0x80 + 1))));
}

// The UTF-16 unit of the letter that would start at each of eight bytes, b the bytes as 16-bit
// lanes, n1 and n2 the bytes one and two further on: ASCII, or the two- or three-byte form.
inline __m128i LetterUnits(__m128i b, __m128i n1, __m128i n2) {
    const __m128i six = _mm_set1_epi16(0x3F);
    const __m128i next = _mm_and_si128(n1, six);
    const __m128i two =
        _mm_or_si128(_mm_slli_epi16(_mm_and_si128(b, _mm_set1_epi16(0x1F)), 6), next);
    const __m128i three = _mm_or_si128(
        _mm_slli_epi16(b, 12), _mm_or_si128(_mm_slli_epi16(next, 6), _mm_and_si128(n2, six)));
    const __m128i isThree = _mm_cmpgt_epi16(b, _mm_set1_epi16(0xDF));
    const __m128i isTwo = _mm_andnot_si128(isThree, _mm_cmpgt_epi16(b, _mm_set1_epi16(0x7F)));
    const __m128i isOne = _mm_cmplt_epi16(b, _mm_set1_epi16(0x80));
    return _mm_or_si128(_mm_or_si128(_mm_and_si128(isThree, three), _mm_and_si128(isTwo, two)),
                        _mm_and_si128(isOne, b));
}

// Writes the lanes of letters (sixteen units) whose bit is set in keep, in order, at out;
// returns the end of what it wrote. One unit at a time.
struct GatherOneByOne {
    static char16_t* Gather(char16_t* out, __m128i low, __m128i high, unsigned keep) {
        alignas(16) char16_t letters[16];
        _mm_store_si128(reinterpret_cast<__m128i*>(letters), low);
        _mm_store_si128(reinterpret_cast<__m128i*>(letters + 8), high);
        for (; keep != 0; keep &= keep - 1)
            *out++ = letters[std::countr_zero(keep)];
        return out;
    }
};

// For eight 16-bit lanes, the byte shuffle that gathers those whose bit is set (index: the
// bits), and how many they are.
struct UnitShuffles {
    alignas(16) unsigned char shuffle[256][16];
    unsigned char count[256];
};
constexpr UnitShuffles UnitShuffleTable = [] {
    UnitShuffles table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned at = 0;
        for (unsigned lane = 0; lane < 8; ++lane) {
            if ((mask >> lane) & 1) {
                table.shuffle[mask][at++] = static_cast<unsigned char>(2 * lane);
                table.shuffle[mask][at++] = static_cast<unsigned char>(2 * lane + 1);
            }
        }
        for (; at < 16; ++at)
            table.shuffle[mask][at] = 0x80;
        table.count[mask] = static_cast<unsigned char>(std::popcount(mask));
    }
    return table;
}();

// Eight lanes at a time by one byte shuffle each (SSSE3); writes 16 bytes past what counts.
[[gnu::target("ssse3")]] inline char16_t* GatherByShuffle(char16_t* out, __m128i low, __m128i high,
                                                          unsigned keep) {
    const unsigned first = keep & 0xFF;
    const unsigned second = keep >> 8;
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_shuffle_epi8(low, _mm_load_si128(reinterpret_cast<const __m128i*>(
                                               UnitShuffleTable.shuffle[first]))));
    out += UnitShuffleTable.count[first];
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out),
                     _mm_shuffle_epi8(high, _mm_load_si128(reinterpret_cast<const __m128i*>(
                                                UnitShuffleTable.shuffle[second]))));
    return out + UnitShuffleTable.count[second];
}

struct GatherShuffled {
    static char16_t* Gather(char16_t* out, __m128i low, __m128i high, unsigned keep) {
        return GatherByShuffle(out, low, high, keep);
    }
};

// Decodes the letters that start among the sixteen bytes at p, of which left are the text's,
// when each is ASCII or a valid two- or three-byte form that ends within the text; returns the
// bytes taken (up to 18), or 0 with nothing written when some letter is not so. Reads 18 bytes
// and may write sixteen units past what it counts.
template <class Way>
[[gnu::always_inline]] inline size_t DecodeBlock(const unsigned char* p, size_t left, char16_t* out,
                                                 size_t& written) {
    const __m128i b0 = LoadBytes(p);
    const __m128i b1 = LoadBytes(p + 1);
    const __m128i b2 = LoadBytes(p + 2);
    const __m128i flip = _mm_set1_epi8(char(0x80));
    const __m128i f0 = _mm_xor_si128(b0, flip);
    const unsigned lim = left < 16 ? unsigned(left) : 16;
    const unsigned window = (1u << lim) - 1;
    const unsigned ascii = ~ByteBits(b0) & 0xFFFF;
    if ((ascii & window) == window) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written),
                         _mm_unpacklo_epi8(b0, _mm_setzero_si128()));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out + written + 8),
                         _mm_unpackhi_epi8(b0, _mm_setzero_si128()));
        written += lim;
        return lim;
    }
    const unsigned cont = ByteBits(BytesIn(f0, 0x80, 0xBF)) |
                          ((ByteBits(BytesIn(_mm_xor_si128(b2, flip), 0x80, 0xBF)) >> 14) << 16);
    const unsigned lead2 = ByteBits(BytesIn(f0, 0xC2, 0xDF)) & window;
    const unsigned lead3 = ByteBits(BytesIn(f0, 0xE0, 0xEF)) & window;
    const unsigned starts = (ascii & window) | lead2 | lead3;
    // The continuation bytes that the letters need: each must be one, and no other byte of the
    // block may be one. E0 and ED limit their second byte (no overlong form, no surrogate).
    const unsigned needed = ((lead2 | lead3) << 1) | (lead3 << 2);
    const unsigned text = left >= 18 ? 0x3FFFF : (1u << left) - 1;
    const __m128i f1 = _mm_xor_si128(b1, flip);
    const unsigned badSecond =
        ByteBits(
            _mm_or_si128(_mm_and_si128(_mm_cmpeq_epi8(b0, _mm_set1_epi8(char(0xE0))),
                                       _mm_cmplt_epi8(f1, _mm_set1_epi8(char(0xA0 - 0x80)))),
                         _mm_and_si128(_mm_cmpeq_epi8(b0, _mm_set1_epi8(char(0xED))),
                                       _mm_cmpgt_epi8(f1, _mm_set1_epi8(char(0x9F - 0x80)))))) &
        window;
    if ((starts | (cont & window)) != window || (needed & ~text) != 0 ||
        (cont & needed) != needed || (cont & window & ~needed) != 0 || badSecond != 0)
        return 0;
    const __m128i zero = _mm_setzero_si128();
    char16_t* o = Way::Gather(out + written,
                              LetterUnits(_mm_unpacklo_epi8(b0, zero), _mm_unpacklo_epi8(b1, zero),
                                          _mm_unpacklo_epi8(b2, zero)),
                              LetterUnits(_mm_unpackhi_epi8(b0, zero), _mm_unpackhi_epi8(b1, zero),
                                          _mm_unpackhi_epi8(b2, zero)),
                              starts);
    written = size_t(o - out);
    // Past the window, only the continuation bytes of a letter that starts in its last two.
    return lim + ((needed >> 16) & 1) + ((needed >> 17) & 1);
}

// Decodes blocks of the n bytes from i on while they are valid and start before startEnd;
// returns where it stopped. Each block reads 18 bytes.
template <class Way>
[[gnu::always_inline]] inline size_t DecodeBlocks(const unsigned char* bytes, size_t i, size_t n,
                                                  size_t startEnd, char16_t* units,
                                                  size_t& written) {
    while (i < startEnd) {
        size_t taken = DecodeBlock<Way>(bytes + i, n - i, units, written);
        if (taken == 0)
            break;
        i += taken;
    }
    return i;
}

// DecodeUtf8ReadingAhead with the given way of gathering a block's letters; byteByByte is set
// where a part of the text went the byte-by-byte way (the only one that takes invalid bytes).
template <class Way>
[[gnu::always_inline]] inline size_t DecodeReadingAheadWith(std::string_view text, char16_t* units,
                                                            bool& byteByByte) {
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
        // Letters of other scripts, mixed with ASCII, sixteen bytes at a time while they are
        // valid; the rest byte by byte until the block is passed.
        i = DecodeBlocks<Way>(bytes, i, n, n, units, written);
        if (i < n) {
            byteByByte = true;
            i = DecodeBytes(text, i, i + 16, units, written);
        }
    }
    return written;
}

// The same as LetterUnits for sixteen lanes.
[[gnu::target("avx2")]] inline __m256i LetterUnits256(__m256i b, __m256i n1, __m256i n2) {
    const __m256i six = _mm256_set1_epi16(0x3F);
    const __m256i next = _mm256_and_si256(n1, six);
    const __m256i two =
        _mm256_or_si256(_mm256_slli_epi16(_mm256_and_si256(b, _mm256_set1_epi16(0x1F)), 6), next);
    const __m256i three =
        _mm256_or_si256(_mm256_slli_epi16(b, 12),
                        _mm256_or_si256(_mm256_slli_epi16(next, 6), _mm256_and_si256(n2, six)));
    const __m256i isThree = _mm256_cmpgt_epi16(b, _mm256_set1_epi16(0xDF));
    const __m256i isTwo =
        _mm256_andnot_si256(isThree, _mm256_cmpgt_epi16(b, _mm256_set1_epi16(0x7F)));
    const __m256i isOne = _mm256_cmpgt_epi16(_mm256_set1_epi16(0x80), b);
    return _mm256_or_si256(
        _mm256_or_si256(_mm256_and_si256(isThree, three), _mm256_and_si256(isTwo, two)),
        _mm256_and_si256(isOne, b));
}

[[gnu::target("avx2")]] inline uint64_t ByteBits256(__m256i lanes) {
    return uint64_t(uint32_t(_mm256_movemask_epi8(lanes)));
}

[[gnu::target("avx2")]] inline __m256i BytesIn256(__m256i flipped, int lo, int hi) {
    return _mm256_and_si256(_mm256_cmpgt_epi8(flipped, _mm256_set1_epi8(char(lo - 0x80 - 1))),
                            _mm256_cmpgt_epi8(_mm256_set1_epi8(char(hi - 0x80 + 1)), flipped));
}

// DecodeBlock for 32 bytes at p: reads 34 bytes, may write sixteen units past what it counts.
[[gnu::target("avx2")]] inline size_t DecodeBlock32(const unsigned char* p, size_t left,
                                                    char16_t* out, size_t& written) {
    const __m256i b0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p));
    const __m256i b1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 1));
    const __m256i b2 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + 2));
    const __m256i flip = _mm256_set1_epi8(char(0x80));
    const __m256i f0 = _mm256_xor_si256(b0, flip);
    const size_t lim = left < 32 ? left : 32;
    const uint64_t window = (uint64_t{1} << lim) - 1;
    const uint64_t ascii = ~ByteBits256(b0) & 0xFFFFFFFFu;
    if ((ascii & window) == window) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + written),
                            _mm256_cvtepu8_epi16(_mm256_castsi256_si128(b0)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + written + 16),
                            _mm256_cvtepu8_epi16(_mm256_extracti128_si256(b0, 1)));
        written += lim;
        return lim;
    }
    const uint64_t cont =
        ByteBits256(BytesIn256(f0, 0x80, 0xBF)) |
        ((ByteBits256(BytesIn256(_mm256_xor_si256(b2, flip), 0x80, 0xBF)) >> 30) << 32);
    const uint64_t lead2 = ByteBits256(BytesIn256(f0, 0xC2, 0xDF)) & window;
    const uint64_t lead3 = ByteBits256(BytesIn256(f0, 0xE0, 0xEF)) & window;
    const uint64_t starts = (ascii & window) | lead2 | lead3;
    const uint64_t needed = ((lead2 | lead3) << 1) | (lead3 << 2);
    const uint64_t text = left >= 34 ? (uint64_t{1} << 34) - 1 : (uint64_t{1} << left) - 1;
    const __m256i f1 = _mm256_xor_si256(b1, flip);
    const uint64_t badSecond =
        ByteBits256(_mm256_or_si256(
            _mm256_and_si256(_mm256_cmpeq_epi8(b0, _mm256_set1_epi8(char(0xE0))),
                             _mm256_cmpgt_epi8(_mm256_set1_epi8(char(0xA0 - 0x80)), f1)),
            _mm256_and_si256(_mm256_cmpeq_epi8(b0, _mm256_set1_epi8(char(0xED))),
                             _mm256_cmpgt_epi8(f1, _mm256_set1_epi8(char(0x9F - 0x80)))))) &
        window;
    if ((starts | (cont & window)) != window || (needed & ~text) != 0 ||
        (cont & needed) != needed || (cont & window & ~needed) != 0 || badSecond != 0)
        return 0;
    const __m256i first = LetterUnits256(_mm256_cvtepu8_epi16(_mm256_castsi256_si128(b0)),
                                         _mm256_cvtepu8_epi16(_mm256_castsi256_si128(b1)),
                                         _mm256_cvtepu8_epi16(_mm256_castsi256_si128(b2)));
    const __m256i second = LetterUnits256(_mm256_cvtepu8_epi16(_mm256_extracti128_si256(b0, 1)),
                                          _mm256_cvtepu8_epi16(_mm256_extracti128_si256(b1, 1)),
                                          _mm256_cvtepu8_epi16(_mm256_extracti128_si256(b2, 1)));
    char16_t* o = GatherByShuffle(out + written, _mm256_castsi256_si128(first),
                                  _mm256_extracti128_si256(first, 1), unsigned(starts & 0xFFFF));
    o = GatherByShuffle(o, _mm256_castsi256_si128(second), _mm256_extracti128_si256(second, 1),
                        unsigned(starts >> 16));
    written = size_t(o - out);
    return lim + ((needed >> 32) & 1) + ((needed >> 33) & 1);
}

// DecodeUtf8ReadingAhead 32 bytes a block (AVX2), ending as DecodeReadingAheadWith does.
[[gnu::target("avx2"), gnu::always_inline]] inline size_t
DecodeReadingAheadWide(std::string_view text, char16_t* units, bool& byteByByte) {
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    size_t written = 0;
    size_t i = 0;
    while (i < n) {
        // 32 bytes, some perhaps past the end, widened whole (the room holds 32 more units).
        __m256i block = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + i));
        uint64_t high = ByteBits256(block);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(units + written),
                            _mm256_cvtepu8_epi16(_mm256_castsi256_si128(block)));
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(units + written + 16),
                            _mm256_cvtepu8_epi16(_mm256_extracti128_si256(block, 1)));
        size_t ascii = size_t(std::countr_zero(high | (uint64_t{1} << 32)));
        if (ascii >= n - i)
            return written + (n - i);
        i += ascii;
        written += ascii;
        if (ascii == 32)
            continue;
        // A block reads 34 bytes: the read-ahead allows it up to three bytes before the end.
        while (i < n) {
            size_t taken = n - i >= 3
                               ? DecodeBlock32(bytes + i, n - i, units, written)
                               : DecodeBlock<GatherShuffled>(bytes + i, n - i, units, written);
            if (taken == 0)
                break;
            i += taken;
        }
        if (i < n) {
            byteByByte = true;
            i = DecodeBytes(text, i, i + 16, units, written);
        }
    }
    return written;
}
#endif

} // namespace

namespace utf_paths {

size_t DecodeUtf8Plain(std::string_view text, char16_t* units) {
    return DecodeWith<WidenAsciiPlain>(text, units);
}

#if defined(__SSE2__)
size_t DecodeUtf8Sse2(std::string_view text, char16_t* units) {
    // Blocks read 18 bytes: they start no later than that before the end, the rest goes the
    // general way.
    const auto* bytes = reinterpret_cast<const unsigned char*>(text.data());
    const size_t n = text.size();
    const size_t blocksEnd = n >= BlockBytes ? n - BlockBytes + 1 : 0;
    size_t written = 0;
    size_t i = 0;
    while (i < blocksEnd) {
        if (bytes[i] < 0x80) {
            size_t run = WidenAsciiSse2(text.data() + i, n - i, units + written);
            i += run;
            written += run;
            continue;
        }
        i = DecodeBlocks<GatherOneByOne>(bytes, i, n, blocksEnd, units, written);
        if (i < blocksEnd)
            i = DecodeBytes(text, i, i + 16, units, written);
    }
    return i < n ? written + DecodeWith<WidenAsciiSse2>(text.substr(i), units + written) : written;
}

size_t DecodeReadingAheadSse2(std::string_view text, char16_t* units, bool& byteByByte) {
    return DecodeReadingAheadWith<GatherOneByOne>(text, units, byteByByte);
}

[[gnu::target("ssse3")]] size_t DecodeReadingAheadSsse3(std::string_view text, char16_t* units,
                                                        bool& byteByByte) {
    return DecodeReadingAheadWith<GatherShuffled>(text, units, byteByByte);
}

bool ShufflesAvailable() {
    static const bool available = __builtin_cpu_supports("ssse3");
    return available;
}

[[gnu::target("avx2")]] size_t DecodeReadingAheadAvx2(std::string_view text, char16_t* units,
                                                      bool& byteByByte) {
    return DecodeReadingAheadWide(text, units, byteByByte);
}

bool WideBlocksAvailable() {
    static const bool available = __builtin_cpu_supports("avx2") && ShufflesAvailable();
    return available;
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

size_t DecodeUtf8ReadingAhead(std::string_view text, char16_t* units, bool& mayBeInvalid) {
    mayBeInvalid = false;
#if defined(__SSE2__)
    // The way is chosen once: a text costs one call.
    static const auto way = utf_paths::WideBlocksAvailable() ? utf_paths::DecodeReadingAheadAvx2
                            : utf_paths::ShufflesAvailable() ? utf_paths::DecodeReadingAheadSsse3
                                                             : utf_paths::DecodeReadingAheadSse2;
    return way(text, units, mayBeInvalid);
#else
    mayBeInvalid = true;
    return DecodeUtf8(text, units);
#endif
}

size_t DecodeUtf8ReadingAhead(std::string_view text, char16_t* units) {
    bool mayBeInvalid = false;
    return DecodeUtf8ReadingAhead(text, units, mayBeInvalid);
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
