#include "tools/vkc/import_html.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <tmmintrin.h>
#endif

#include "platform/system/utf.h"
#include "tools/vkc/import_html_paths.h"

namespace {

// The name has neither '&' nor ';' and is matched with its case, since dagger and Dagger are
// different signs.
struct NamedCharacter {
    std::string_view name;
    char32_t value;
};

// The named references met in flashcard fields: markup characters, typography, arrows and a
// few signs. The letters of Latin-1 (U+00A0 to U+00FF) are in Latin1 below.
constexpr NamedCharacter NamedCharacters[] = {
    {"quot", U'"'},     {"amp", U'&'},      {"apos", U'\''},   {"lt", U'<'},
    {"gt", U'>'},       {"OElig", 0x152},   {"oelig", 0x153},  {"Scaron", 0x160},
    {"scaron", 0x161},  {"Yuml", 0x178},    {"fnof", 0x192},   {"circ", 0x2C6},
    {"tilde", 0x2DC},   {"ensp", 0x2002},   {"emsp", 0x2003},  {"thinsp", 0x2009},
    {"zwnj", 0x200C},   {"zwj", 0x200D},    {"lrm", 0x200E},   {"rlm", 0x200F},
    {"ndash", 0x2013},  {"mdash", 0x2014},  {"lsquo", 0x2018}, {"rsquo", 0x2019},
    {"sbquo", 0x201A},  {"ldquo", 0x201C},  {"rdquo", 0x201D}, {"bdquo", 0x201E},
    {"dagger", 0x2020}, {"Dagger", 0x2021}, {"bull", 0x2022},  {"hellip", 0x2026},
    {"permil", 0x2030}, {"prime", 0x2032},  {"Prime", 0x2033}, {"lsaquo", 0x2039},
    {"rsaquo", 0x203A}, {"euro", 0x20AC},   {"trade", 0x2122}, {"larr", 0x2190},
    {"uarr", 0x2191},   {"rarr", 0x2192},   {"darr", 0x2193},  {"harr", 0x2194},
    {"rArr", 0x21D2},   {"hArr", 0x21D4},   {"minus", 0x2212}, {"infin", 0x221E},
    {"asymp", 0x2248},  {"ne", 0x2260},     {"le", 0x2264},    {"ge", 0x2265},
    {"alpha", 0x3B1},   {"beta", 0x3B2},    {"gamma", 0x3B3},  {"delta", 0x3B4},
    {"pi", 0x3C0},      {"sigma", 0x3C3},   {"omega", 0x3C9},  {"mu", 0x3BC},
};

// U+00A0 to U+00FF in order.
constexpr std::string_view Latin1[] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",
    "copy",   "ordf",   "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn",
    "sup2",   "sup3",   "acute",  "micro",  "para",   "middot", "cedil",  "sup1",   "ordm",
    "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave", "Aacute", "Acirc",  "Atilde",
    "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",   "Igrave",
    "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde",
    "Ouml",   "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",
    "szlig",  "agrave", "aacute", "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil",
    "egrave", "eacute", "ecirc",  "euml",   "igrave", "iacute", "icirc",  "iuml",   "eth",
    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide", "oslash", "ugrave",
    "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml",
};

bool IsAsciiLetter(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

char LowerAscii(char c) {
    return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool IsSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f';
}

// The character a reference names (the text between '&' and ';'); false when it names none.
bool DecodeReference(std::string_view name, char32_t& value) {
    if (name.size() >= 2 && name[0] == '#') {
        // "#xE9" gives the digits "E9" in base 16 and "#233" gives "233" in base 10; both are
        // U+00E9.
        bool hex = name[1] == 'x' || name[1] == 'X';
        std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t number = 0;
        auto [ptr, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number, hex ? 16 : 10);
        // from_chars stops at the first character that is no digit, so the end is compared too:
        // "#12z" is refused, not read as 12. A number beyond 32 bits also fails here and stays as
        // written, while 0x110000 fits and becomes U+FFFD below.
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
            return false;
        // NUL and what is no character become the replacement character.
        value = number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF)
                    ? U'\uFFFD'
                    : char32_t(number);
        return true;
    }
    // Must come before the Latin1 search, whose first entry would give U+00A0. The numeric form
    // &#160; does not pass here and keeps U+00A0.
    if (name == "nbsp") {
        value = U' '; // a course's texts are plain: a space that does not break is a space
        return true;
    }
    for (const NamedCharacter& named : NamedCharacters) {
        if (named.name == name) {
            value = named.value;
            return true;
        }
    }
    for (size_t i = 0; i < std::size(Latin1); ++i) {
        if (Latin1[i] == name) {
            // The index is the distance from U+00A0: "copy" is at index 9 and gives 0xA9. An entry
            // added or moved in the table would shift the values after it.
            value = char32_t(0xA0 + i);
            return true;
        }
    }
    return false;
}

// Decodes the references in text (an attribute value) into out.
void AppendDecoded(std::string_view text, std::string& out);

// The value of the attribute name in a tag's inside (after its name); empty when it has none.
std::string AttributeValue(std::string_view inside, std::string_view name) {
    // Each turn reads one attribute with its value, if it has one, and the first match wins. The
    // name asked for must be in lower case, as only the tag's side is lowered.
    size_t pos = 0;
    while (pos < inside.size()) {
        while (pos < inside.size() && (IsSpace(inside[pos]) || inside[pos] == '/'))
            ++pos;
        size_t nameStart = pos;
        while (pos < inside.size() && !IsSpace(inside[pos]) && inside[pos] != '=' &&
               inside[pos] != '/')
            ++pos;
        std::string_view attribute = inside.substr(nameStart, pos - nameStart);
        while (pos < inside.size() && IsSpace(inside[pos]))
            ++pos;
        std::string_view value;
        if (pos < inside.size() && inside[pos] == '=') {
            ++pos;
            while (pos < inside.size() && IsSpace(inside[pos]))
                ++pos;
            if (pos < inside.size() && (inside[pos] == '"' || inside[pos] == '\'')) {
                char quote = inside[pos++];
                size_t end = inside.find(quote, pos);
                end = end == std::string_view::npos ? inside.size() : end;
                value = inside.substr(pos, end - pos);
                // A quote that is not closed takes the rest, and pos ends one past the size. The
                // tests are therefore pos < size, never a comparison for equality.
                pos = end + 1;
            } else {
                size_t start = pos;
                // A value without quotes ends at a space alone, so the slash in src=img/x.png
                // belongs to it.
                while (pos < inside.size() && !IsSpace(inside[pos]))
                    ++pos;
                value = inside.substr(start, pos - start);
            }
        }
        bool same = attribute.size() == name.size();
        for (size_t i = 0; same && i < name.size(); ++i)
            same = LowerAscii(attribute[i]) == name[i];
        if (same) {
            std::string decoded;
            // File names may hold references too: "a&amp;b.png" becomes "a&b.png".
            AppendDecoded(value, decoded);
            return decoded;
        }
        if (attribute.empty() && pos < inside.size())
            ++pos; // a stray character: go on after it
    }
    return {};
}

// What a tag (its name in lower case) does to the text.
enum class TagKind : int8_t {
    Other,
    LineBreak,
    ListItem,
    OrderedList,
    UnorderedList,
    Block,
    Image,
    Script,
    Style,
};

// A name of up to eight bytes as one number, its first byte lowest.
constexpr uint64_t WordOf(std::string_view name) {
    uint64_t word = 0;
    for (size_t i = 0; i < name.size() && i < 8; ++i)
        word |= uint64_t(static_cast<unsigned char>(name[i])) << (8 * i);
    return word;
}

// The kind of a tag whose lower-case name of length bytes (at most eight) is word.
TagKind KindOfWord(uint64_t word, size_t length) {
    // Blocks: div, p, li, ul, ol, tr, table, h1 to h6, pre, hr, dd, dt, dl, section, article,
    // header, footer, figure (and blockquote, longer). By length first, as most tags are short
    // inline ones that then cost a compare or two.
    switch (length) {
    case 1:
        return word == 'p' ? TagKind::Block : TagKind::Other;
    case 2:
        switch (word) {
        case WordOf("br"):
            return TagKind::LineBreak;
        case WordOf("li"):
            return TagKind::ListItem;
        case WordOf("ol"):
            return TagKind::OrderedList;
        case WordOf("ul"):
            return TagKind::UnorderedList;
        case WordOf("tr"):
        case WordOf("hr"):
        case WordOf("dd"):
        case WordOf("dt"):
        case WordOf("dl"):
            return TagKind::Block;
        default:
            return (word & 0xFF) == 'h' && (word >> 8) >= '1' && (word >> 8) <= '6'
                       ? TagKind::Block
                       : TagKind::Other;
        }
    case 3:
        if (word == WordOf("img"))
            return TagKind::Image;
        return word == WordOf("div") || word == WordOf("pre") ? TagKind::Block : TagKind::Other;
    case 5:
        if (word == WordOf("style"))
            return TagKind::Style;
        return word == WordOf("table") ? TagKind::Block : TagKind::Other;
    case 6:
        if (word == WordOf("script"))
            return TagKind::Script;
        return word == WordOf("header") || word == WordOf("footer") || word == WordOf("figure")
                   ? TagKind::Block
                   : TagKind::Other;
    case 7:
        return word == WordOf("section") || word == WordOf("article") ? TagKind::Block
                                                                      : TagKind::Other;
    default:
        return TagKind::Other;
    }
}

TagKind KindOf(std::string_view name) {
    if (name.size() > 8)
        return name == "blockquote" ? TagKind::Block : TagKind::Other;
    return KindOfWord(WordOf(name), name.size());
}

// Builds the text as a browser lays it out: a run of spaces and line breaks in the source is
// one space, none at the start or end of a line; a block boundary becomes one line break, and
// only where text follows it.
class TextBuilder {
public:
    explicit TextBuilder(std::string& out) : out_(out), start_(out.size()) {}

    void Text(std::string_view text) {
        if (text.empty())
            return;
        if (out_.size() > start_ && out_.back() != '\n') {
            if (pendingBreak_)
                out_.push_back('\n');
            else if (pendingSpace_ && out_.back() != ' ')
                out_.push_back(' ');
        }
        pendingBreak_ = false;
        pendingSpace_ = false;
        out_.append(text);
    }
    void Character(char32_t c) {
        char bytes[4];
        size_t n = 0;
        if (c < 0x80) {
            bytes[n++] = char(c);
        } else if (c < 0x800) {
            bytes[n++] = char(0xC0 | (c >> 6));
            bytes[n++] = char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            bytes[n++] = char(0xE0 | (c >> 12));
            bytes[n++] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = char(0x80 | (c & 0x3F));
        } else {
            bytes[n++] = char(0xF0 | (c >> 18));
            bytes[n++] = char(0x80 | ((c >> 12) & 0x3F));
            bytes[n++] = char(0x80 | ((c >> 6) & 0x3F));
            bytes[n++] = char(0x80 | (c & 0x3F));
        }
        Text(std::string_view(bytes, n));
    }
    void Space() { pendingSpace_ = true; }
    void LineBreak() {
        pendingBreak_ = false;
        pendingSpace_ = false;
        out_.push_back('\n');
    }
    void BlockBoundary() { pendingBreak_ = true; }

    // Drops line breaks and spaces at both ends of what was built.
    void Finish() {
        size_t end = out_.size();
        while (end > start_ && IsSpace(out_[end - 1]))
            --end;
        size_t first = start_;
        while (first < end && IsSpace(out_[first]))
            ++first;
        if (end < out_.size())
            out_.erase(end);
        if (first > start_)
            out_.erase(start_, first - start_);
    }

private:
    std::string& out_;
    size_t start_;
    bool pendingBreak_ = false;
    bool pendingSpace_ = false;
};

// Reads a reference at html[pos] ('&'); returns the offset after it, or pos when there is none.
size_t TakeReference(std::string_view html, size_t pos, TextBuilder& text) {
    // The longest name is short: look no further for its ';'.
    std::string_view near = html.substr(pos + 1, 33);
    size_t semicolon = near.find(';');
    if (semicolon == std::string_view::npos)
        return pos;
    char32_t value = 0;
    if (!DecodeReference(near.substr(0, semicolon), value))
        return pos;
    text.Character(value);
    return pos + semicolon + 2;
}

// Uses a builder of its own, so a break pending in the field cannot get into the value. Finish is
// not called, which keeps spaces at the value's ends, and '<' has no meaning here.
void AppendDecoded(std::string_view text, std::string& out) {
    TextBuilder builder(out);
    size_t pos = 0;
    while (pos < text.size()) {
        size_t amp = text.find('&', pos);
        if (amp == std::string_view::npos) {
            builder.Text(text.substr(pos));
            return;
        }
        builder.Text(text.substr(pos, amp - pos));
        size_t after = TakeReference(text, amp, builder);
        if (after == amp) {
            builder.Text("&");
            after = amp + 1;
        }
        pos = after;
    }
}

// The end of the tag that starts at html[pos] ('<'): the offset after its '>', with quoted
// attribute values skipped. npos when it does not end.
size_t TagEnd(std::string_view html, size_t pos) {
    // Holds the quote that is open, or 0. In <img alt="a>b"> the first '>' lies inside quotes and
    // does not end the tag.
    char quote = 0;
    for (size_t i = pos + 1; i < html.size(); ++i) {
        char c = html[i];
        if (quote != 0)
            quote = c == quote ? 0 : quote;
        else if (c == '"' || c == '\'')
            quote = c;
        else if (c == '>')
            return i + 1;
    }
    return std::string_view::npos;
}

// The bytes that end a run of text: markup, references and whitespace.
constexpr auto SpecialBytes = [] {
    std::array<bool, 256> special{};
    for (char c : {'<', '&', ' ', '\t', '\n', '\r', '\f'})
        special[static_cast<unsigned char>(c)] = true;
    return special;
}();

bool IsSpecial(char c) {
    return SpecialBytes[static_cast<unsigned char>(c)];
}

// The end of the run of text that starts at html[pos] (no special byte): the first byte that
// is '<', '&' or whitespace other than a space, or a space that another special byte or the end
// follows. A single space between words stays in the run. A byte at a time.
size_t RunEndPlain(const char* html, size_t pos, size_t n) {
    size_t end = pos + 1;
    for (;;) {
        while (end < n && !IsSpecial(html[end]))
            ++end;
        if (end + 1 < n && html[end] == ' ' && !IsSpecial(html[end + 1])) {
            end += 2;
            continue;
        }
        return end;
    }
}

#if defined(__SSE2__)
// The same, sixteen bytes a step; html is followed by at least 16 readable bytes.
size_t RunEndSse2(const char* html, size_t pos, size_t n) {
    const __m128i space = _mm_set1_epi8(' ');
    auto hard = [](__m128i b) {
        __m128i markup = _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('<')),
                                      _mm_cmpeq_epi8(b, _mm_set1_epi8('&')));
        // \t \n \f \r: 9, 10, 12, 13 (not 11)
        __m128i controls = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('\t')),
                                                     _mm_cmpeq_epi8(b, _mm_set1_epi8('\n'))),
                                        _mm_or_si128(_mm_cmpeq_epi8(b, _mm_set1_epi8('\f')),
                                                     _mm_cmpeq_epi8(b, _mm_set1_epi8('\r'))));
        return _mm_or_si128(markup, controls);
    };
    for (size_t at = pos + 1; at < n; at += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(html + at));
        __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(html + at + 1));
        unsigned hardBits = unsigned(_mm_movemask_epi8(hard(bytes)));
        unsigned spaceBits = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, space)));
        unsigned nextBits =
            unsigned(_mm_movemask_epi8(_mm_or_si128(hard(next), _mm_cmpeq_epi8(next, space))));
        size_t left = n - at;
        if (left <= 16) {
            // The end is in this block or just after it, and ends the run like a special byte.
            unsigned endBit = 1u << left;
            nextBits |= endBit >> 1;
            unsigned stop = ((hardBits | (spaceBits & nextBits)) & (endBit - 1)) | endBit;
            return at + size_t(__builtin_ctz(stop));
        }
        unsigned stop = hardBits | (spaceBits & nextBits);
        if (stop != 0)
            return at + size_t(__builtin_ctz(stop));
    }
    return n;
}

// Whether html (followed by at least 15 readable bytes) holds '[' or '&'.
bool HasBracketOrReference(const char* html, size_t n) {
    for (size_t at = 0; at < n; at += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(html + at));
        unsigned bits = unsigned(_mm_movemask_epi8(_mm_or_si128(
            _mm_cmpeq_epi8(bytes, _mm_set1_epi8('[')), _mm_cmpeq_epi8(bytes, _mm_set1_epi8('&')))));
        if (n - at < 16)
            bits &= (1u << (n - at)) - 1;
        if (bits != 0)
            return true;
    }
    return false;
}
#endif

// Reads the markup of one field in a single pass; RunEnd finds where each run of text ends.
template <size_t (*RunEnd)(const char*, size_t, size_t)>
class HtmlReader {
public:
    HtmlReader(std::string_view html, TextBuilder& text) : html_(html), text_(text) {}

    void Read() {
        size_t pos = 0;
        const size_t n = html_.size();
        while (pos < n) {
            char c = html_[pos];
            if (c == '<' || c == '&') {
                size_t after = c == '<' ? TakeTag(pos) : TakeReference(html_, pos, text_);
                if (after == pos) {
                    text_.Text(html_.substr(pos, 1));
                    after = pos + 1;
                }
                pos = after;
            } else if (IsSpace(c)) {
                while (pos < n && IsSpace(html_[pos]))
                    ++pos;
                text_.Space();
            } else {
                size_t end = RunEnd(html_.data(), pos, n);
                text_.Text(html_.substr(pos, end - pos));
                pos = end;
            }
        }
    }

private:
    // Reads a tag, comment or declaration at html_[pos] ('<'); returns the offset after it, or
    // pos when the '<' starts none (it is then text).
    size_t TakeTag(size_t pos) {
        std::string_view rest = html_.substr(pos);
        if (rest.size() < 2 ||
            !(IsAsciiLetter(rest[1]) || rest[1] == '/' || rest[1] == '!' || rest[1] == '?'))
            return pos;
        if (rest[1] == '!' && rest.starts_with("<!--")) {
            size_t end = html_.find("-->", pos + 4);
            return end == std::string_view::npos ? html_.size() : end + 3;
        }
        // A tag that does not end leaves no tag after it: the rest is text. Looking for the
        // end of each later '<' again would take time that grows with the square of the text.
        if (tagsEnded_)
            return pos;
        bool closing = rest[1] == '/';
        size_t nameStart = pos + 1 + (closing ? 1 : 0);
        char name[12];
        size_t length = 0;
        for (size_t at = nameStart; at < html_.size() && (IsAsciiLetter(html_[at]) ||
                                                          (html_[at] >= '0' && html_[at] <= '9'));
             ++at) {
            if (length < sizeof name)
                name[length] = LowerAscii(html_[at]);
            ++length;
        }
        // Most tags are bare (<b>, </div>): their '>' follows the name.
        size_t nameEnd = nameStart + length;
        size_t end =
            nameEnd < html_.size() && html_[nameEnd] == '>' ? nameEnd + 1 : TagEnd(html_, pos);
        if (end == std::string_view::npos) {
            tagsEnded_ = true;
            return pos;
        }
        std::string_view attributes = html_.substr(nameEnd, end - 1 - nameEnd);
        std::string_view tag = length <= sizeof name ? std::string_view(name, length) : "";
        switch (KindOf(tag)) {
        case TagKind::LineBreak:
            text_.LineBreak();
            break;
        case TagKind::ListItem:
            text_.BlockBoundary();
            if (!closing && !lists_.empty() && lists_.back() >= 0)
                NumberItem();
            break;
        case TagKind::OrderedList:
        case TagKind::UnorderedList:
            text_.BlockBoundary();
            // Lists nested deeper than anyone writes them are counted, not kept.
            if (closing && deeper_ > 0)
                --deeper_;
            else if (closing && !lists_.empty())
                lists_.pop_back();
            else if (!closing && lists_.size() >= MaxListDepth)
                ++deeper_;
            else if (!closing)
                lists_.push_back(tag == "ol" ? StartOf(attributes) - 1 : -1);
            break;
        case TagKind::Block:
            text_.BlockBoundary();
            break;
        case TagKind::Image:
            if (!closing) {
                std::string source = AttributeValue(attributes, "src");
                text_.Text("[image: ");
                text_.Text(source.empty() ? std::string_view("?") : std::string_view(source));
                text_.Text("]");
            }
            break;
        case TagKind::Script:
        case TagKind::Style:
            if (!closing)
                return SkipContent(end, tag);
            break;
        case TagKind::Other:
            break;
        }
        return end;
    }

    // The number of an ordered list's first item: its start attribute, else 1.
    static int32_t StartOf(std::string_view attributes) {
        std::string start = AttributeValue(attributes, "start");
        int32_t value = 1;
        auto [ptr, ec] = std::from_chars(start.data(), start.data() + start.size(), value);
        return ec == std::errc() && ptr == start.data() + start.size() && value >= 0 &&
                       value < 1000000
                   ? value
                   : 1;
    }

    void NumberItem() {
        char number[16];
        auto [end, ec] = std::to_chars(number, number + sizeof number - 2, ++lists_.back());
        (void)ec;
        *end++ = '.';
        *end++ = ' ';
        text_.Text(std::string_view(number, size_t(end - number)));
    }

    // The content of a script or style is no text of the card: skips to its closing tag.
    size_t SkipContent(size_t from, std::string_view tag) {
        for (size_t at = html_.find("</", from); at != std::string_view::npos;
             at = html_.find("</", at + 2)) {
            std::string_view name = html_.substr(at + 2, tag.size());
            bool same = name.size() == tag.size();
            for (size_t i = 0; same && i < tag.size(); ++i)
                same = LowerAscii(name[i]) == tag[i];
            if (same) {
                size_t closeEnd = TagEnd(html_, at);
                return closeEnd == std::string_view::npos ? html_.size() : closeEnd;
            }
        }
        return html_.size();
    }

    static constexpr size_t MaxListDepth = 32;

    std::string_view html_;
    TextBuilder& text_;
    bool tagsEnded_ = false;
    std::vector<int32_t> lists_; // the open lists: the last item's number, -1 when unordered
    size_t deeper_ = 0;
};

// "[sound:FILE]" as "[sound: FILE]", like the image's placeholder; in one pass, however many
// there are.
void SpaceSoundTags(std::string& text, size_t from) {
    constexpr std::string_view Sound = "[sound:";
    size_t at = text.find(Sound, from);
    if (at == std::string::npos)
        return;
    std::string spaced = text.substr(0, at);
    while (at != std::string::npos) {
        size_t after = at + Sound.size();
        size_t next = text.find(Sound, after);
        spaced.append(Sound);
        if (after < text.size() && text[after] != ' ')
            spaced.push_back(' ');
        spaced.append(text, after, (next == std::string::npos ? text.size() : next) - after);
        at = next;
    }
    text.swap(spaced);
}

// mayHoldSound: whether html has a '[' or a reference (which may make one).
template <size_t (*RunEnd)(const char*, size_t, size_t)>
void AppendWith(std::string_view html, std::string& out, bool mayHoldSound) {
    size_t start = out.size();
    TextBuilder text(out);
    HtmlReader<RunEnd>(html, text).Read();
    text.Finish();
    if (mayHoldSound)
        SpaceSoundTags(out, start);
}

} // namespace

namespace html_paths {

void AppendHtmlAsTextPlain(std::string_view html, std::string& out) {
    AppendWith<RunEndPlain>(html, out, true);
}

#if defined(__SSE2__)
void AppendHtmlAsTextSse2(std::string_view html, std::string& out, bool readAhead) {
    // The scan reads whole blocks: a field without bytes after it to read is copied into room
    // that has them. Fields are short: most fit on the stack.
    constexpr size_t StackBytes = 512;
    constexpr size_t AheadBytes = 16;
    static_assert(platform::DecodeReadAhead >= AheadBytes);
    char stack[StackBytes + AheadBytes];
    std::string heap;
    if (!readAhead) {
        char* copy = stack;
        if (html.size() > StackBytes) {
            heap.resize(html.size() + AheadBytes);
            copy = heap.data();
        }
        if (!html.empty())
            std::memcpy(copy, html.data(), html.size());
        std::memset(copy + html.size(), 0, AheadBytes);
        html = std::string_view(copy, html.size());
    }
    AppendWith<RunEndSse2>(html, out, HasBracketOrReference(html.data(), html.size()));
}
#endif

size_t CollapseSpacesPlain(std::string_view text, char* out) {
    size_t size = 0;
    for (char c : text)
        if (c != ' ' || (size > 0 && out[size - 1] != ' '))
            out[size++] = c;
    return size > 0 && out[size - 1] == ' ' ? size - 1 : size;
}

#if defined(__SSE2__)
namespace {

// For eight bytes, the byte shuffle that gathers those whose bit is set (index: the bits), and
// how many they are.
struct ByteShuffles {
    alignas(16) unsigned char shuffle[256][8];
    unsigned char count[256];
};
constexpr ByteShuffles ByteShuffleTable = [] {
    ByteShuffles table{};
    for (unsigned mask = 0; mask < 256; ++mask) {
        unsigned at = 0;
        for (unsigned lane = 0; lane < 8; ++lane)
            if ((mask >> lane) & 1)
                table.shuffle[mask][at++] = static_cast<unsigned char>(lane);
        table.count[mask] = static_cast<unsigned char>(at);
        for (; at < 8; ++at)
            table.shuffle[mask][at] = 0x80;
    }
    return table;
}();

} // namespace

[[gnu::target("ssse3")]] size_t CollapseSpacesSsse3(std::string_view text, char* out) {
    // A space goes where the byte before it is none (a space before the start: none there);
    // each half block's bytes that go are gathered by one shuffle.
    size_t size = 0;
    unsigned previous = 1;
    const size_t n = text.size();
    for (size_t at = 0; at < n; at += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + at));
        unsigned space = unsigned(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '))));
        unsigned keep = ~(space & ((space << 1) | previous)) & 0xFFFF;
        if (n - at < 16)
            keep &= (1u << (n - at)) - 1;
        previous = (space >> 15) & 1;
        unsigned low = keep & 0xFF, high = keep >> 8;
        __m128i lowLanes =
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ByteShuffleTable.shuffle[low]));
        __m128i highLanes = _mm_add_epi8(
            _mm_loadl_epi64(reinterpret_cast<const __m128i*>(ByteShuffleTable.shuffle[high])),
            _mm_set1_epi8(8));
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + size), _mm_shuffle_epi8(bytes, lowLanes));
        size += ByteShuffleTable.count[low];
        _mm_storel_epi64(reinterpret_cast<__m128i*>(out + size),
                         _mm_shuffle_epi8(bytes, highLanes));
        size += ByteShuffleTable.count[high];
    }
    return size > 0 && out[size - 1] == ' ' ? size - 1 : size;
}
#endif

} // namespace html_paths

#if defined(__SSE2__)
namespace {

// The offset after the bare tag (<name> or </name>) at html[pos] when it adds nothing to the
// text of a run it stands beside (an inline or block tag), else pos.
size_t BareTagEnd(std::string_view html, size_t pos) {
    size_t at = pos + 1;
    if (at < html.size() && html[at] == '/')
        ++at;
    // Names of up to eight bytes; a longer one goes the general way.
    uint64_t word = 0;
    size_t length = 0;
    for (; at < html.size() && length < 8 &&
           (IsAsciiLetter(html[at]) || (html[at] >= '0' && html[at] <= '9'));
         ++at)
        word |= uint64_t(static_cast<unsigned char>(LowerAscii(html[at]))) << (8 * length++);
    if (length == 0 || at >= html.size() || html[at] != '>')
        return pos;
    TagKind kind = KindOfWord(word, length);
    return kind == TagKind::Other || kind == TagKind::Block ? at + 1 : pos;
}

} // namespace
#endif

std::string_view SimpleHtmlText(std::string_view html, bool readAhead, std::string& room) {
#if defined(__SSE2__)
    if (!readAhead)
        return {};
    const size_t n = html.size();
    size_t pos = 0;
    while (pos < n && html[pos] == '<') {
        size_t after = BareTagEnd(html, pos);
        if (after == pos)
            return {};
        pos = after;
    }
    // The text up to the next '<' or the end: no reference, no '[' (a sound tag is spaced
    // out), no whitespace but spaces. Sixteen bytes a step; the field has bytes after it.
    const size_t start = pos;
    size_t end = n;
    // Runs of spaces (or one at either end) make the text differ from the field's bytes.
    bool collapse = html[start] == ' ';
    unsigned lastSpace = 0; // whether the byte before the block is a space
    for (size_t at = start; at < n; at += 16) {
        __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(html.data() + at));
        auto is = [&](char c) { return _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)); };
        unsigned stops = unsigned(_mm_movemask_epi8(_mm_or_si128(
            _mm_or_si128(_mm_or_si128(is('<'), is('&')), _mm_or_si128(is('['), is('\t'))),
            _mm_or_si128(_mm_or_si128(is('\n'), is('\r')), is('\f')))));
        unsigned spaceBits = unsigned(_mm_movemask_epi8(is(' ')));
        size_t left = n - at;
        if (left < 16)
            stops |= 1u << left; // the end stops the text too
        unsigned before = stops == 0 ? 0xFFFF : (1u << __builtin_ctz(stops)) - 1;
        spaceBits &= before;
        if ((spaceBits & ((spaceBits << 1) | lastSpace)) != 0)
            collapse = true;
        lastSpace = spaceBits >> 15;
        if (stops != 0) {
            end = at + size_t(__builtin_ctz(stops));
            break;
        }
    }
    if (end == start || (end < n && html[end] != '<'))
        return {};
    collapse = collapse || html[end - 1] == ' ';
    for (pos = end; pos < n;) {
        if (html[pos] != '<')
            return {};
        size_t after = BareTagEnd(html, pos);
        if (after == pos)
            return {};
        pos = after;
    }
    std::string_view text = html.substr(start, end - start);
    if (!collapse)
        return text;
    // A run of spaces is one space, none at the ends: the text is made in room.
    room.resize(text.size() + platform::DecodeReadAhead);
    char* out = room.data();
    static const bool shuffles = __builtin_cpu_supports("ssse3");
    size_t size = shuffles ? html_paths::CollapseSpacesSsse3(text, out)
                           : html_paths::CollapseSpacesPlain(text, out);
    if (size == 0)
        return {};
    std::memset(out + size, 0, platform::DecodeReadAhead);
    return std::string_view(out, size);
#else
    (void)html;
    (void)readAhead;
    (void)room;
    return {};
#endif
}

void AppendHtmlAsText(std::string_view html, std::string& out, bool readAhead) {
#if defined(__SSE2__)
    html_paths::AppendHtmlAsTextSse2(html, out, readAhead);
#else
    (void)readAhead;
    html_paths::AppendHtmlAsTextPlain(html, out);
#endif
}
