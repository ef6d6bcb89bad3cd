#include "tools/vkc/import_html.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <vector>

#include "platform/system/utf.h"

namespace {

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
        bool hex = name[1] == 'x' || name[1] == 'X';
        std::string_view digits = name.substr(hex ? 2 : 1);
        uint32_t number = 0;
        auto [ptr, ec] =
            std::from_chars(digits.data(), digits.data() + digits.size(), number, hex ? 16 : 10);
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size())
            return false;
        // NUL and what is no character become the replacement character.
        value = number == 0 || number > 0x10FFFF || (number >= 0xD800 && number <= 0xDFFF)
                    ? U'\uFFFD'
                    : char32_t(number);
        return true;
    }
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
                pos = end + 1;
            } else {
                size_t start = pos;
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
            AppendDecoded(value, decoded);
            return decoded;
        }
        if (attribute.empty() && pos < inside.size())
            ++pos; // a stray character: go on after it
    }
    return {};
}

bool IsBlockTag(std::string_view name) {
    // div, p, li, ul, ol, tr, table, h1 to h6, pre, hr, dd, dt, dl, blockquote, section,
    // article, header, footer, figure; by length, as most tags are short inline ones that then
    // cost a compare or two.
    switch (name.size()) {
    case 1:
        return name[0] == 'p';
    case 2:
        return name == "li" || name == "ul" || name == "ol" || name == "tr" || name == "hr" ||
               name == "dd" || name == "dt" || name == "dl" ||
               (name[0] == 'h' && name[1] >= '1' && name[1] <= '6');
    case 3:
        return name == "div" || name == "pre";
    case 5:
        return name == "table";
    case 6:
        return name == "header" || name == "footer" || name == "figure";
    case 7:
        return name == "section" || name == "article";
    case 10:
        return name == "blockquote";
    default:
        return false;
    }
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
        out_.erase(end);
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

// Reads the markup of one field in a single pass.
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
                // A single space between words stays as it is: the run goes on over it.
                size_t end = pos + 1;
                for (;;) {
                    while (end < n && !IsSpecial(html_[end]))
                        ++end;
                    if (end + 1 < n && html_[end] == ' ' && !IsSpecial(html_[end + 1])) {
                        end += 2;
                        continue;
                    }
                    break;
                }
                text_.Text(html_.substr(pos, end - pos));
                pos = end;
            }
        }
    }

private:
    static bool IsSpecial(char c) { return SpecialBytes[static_cast<unsigned char>(c)]; }

    static constexpr auto SpecialBytes = [] {
        std::array<bool, 256> special{};
        for (char c : {'<', '&', ' ', '\t', '\n', '\r', '\f'})
            special[static_cast<unsigned char>(c)] = true;
        return special;
    }();

    // Reads a tag, comment or declaration at html_[pos] ('<'); returns the offset after it, or
    // pos when the '<' starts none (it is then text).
    size_t TakeTag(size_t pos) {
        std::string_view rest = html_.substr(pos);
        if (rest.size() < 2 ||
            !(IsAsciiLetter(rest[1]) || rest[1] == '/' || rest[1] == '!' || rest[1] == '?'))
            return pos;
        if (rest.starts_with("<!--")) {
            size_t end = html_.find("-->", pos + 4);
            return end == std::string_view::npos ? html_.size() : end + 3;
        }
        // A tag that does not end leaves no tag after it: the rest is text. Looking for the
        // end of each later '<' again would take time that grows with the square of the text.
        if (tagsEnded_)
            return pos;
        size_t end = TagEnd(html_, pos);
        if (end == std::string_view::npos) {
            tagsEnded_ = true;
            return pos;
        }
        std::string_view inside = html_.substr(pos + 1, end - pos - 2);
        bool closing = !inside.empty() && inside.front() == '/';
        if (closing)
            inside.remove_prefix(1);
        char name[12];
        size_t length = 0;
        while (length < inside.size() && (IsAsciiLetter(inside[length]) ||
                                          (inside[length] >= '0' && inside[length] <= '9'))) {
            if (length < sizeof name)
                name[length] = LowerAscii(inside[length]);
            ++length;
        }
        std::string_view tag = length <= sizeof name ? std::string_view(name, length) : "";
        if (tag == "br") {
            text_.LineBreak();
        } else if (tag == "li" && !closing) {
            text_.BlockBoundary();
            if (!lists_.empty() && lists_.back() >= 0)
                NumberItem();
        } else if (tag == "ol" || tag == "ul") {
            text_.BlockBoundary();
            // Lists nested deeper than anyone writes them are counted, not kept.
            if (closing && deeper_ > 0)
                --deeper_;
            else if (closing && !lists_.empty())
                lists_.pop_back();
            else if (!closing && lists_.size() >= MaxListDepth)
                ++deeper_;
            else if (!closing)
                lists_.push_back(tag == "ol" ? StartOf(inside.substr(length)) - 1 : -1);
        } else if (IsBlockTag(tag)) {
            text_.BlockBoundary();
        } else if (tag == "img" && !closing) {
            std::string source = AttributeValue(inside.substr(length), "src");
            text_.Text("[image: ");
            text_.Text(source.empty() ? std::string_view("?") : std::string_view(source));
            text_.Text("]");
        } else if ((tag == "script" || tag == "style") && !closing) {
            return SkipContent(end, tag);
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

} // namespace

void AppendHtmlAsText(std::string_view html, std::string& out) {
    size_t start = out.size();
    TextBuilder text(out);
    HtmlReader(html, text).Read();
    text.Finish();
    SpaceSoundTags(out, start);
}
