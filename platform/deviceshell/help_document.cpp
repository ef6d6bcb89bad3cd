/*
 * Lays out UTF-8 HTML as rows of styled text pieces and answers lookups from a link to its target
 * row or the row it shows on. LayOutHelp walks the source once, cutting it into text runs and
 * tags; text is decoded and handed to Layout as words or preformatted lines, while tags change the
 * indent, the bold and link style, and the block that follows. Layout creates a row when text
 * arrives, not when a block starts, so anchors wait in a list until a row opens. Links are stored
 * in the document during the walk, and pieces refer to them by index.
 */
#include "platform/deviceshell/help_document.h"

#include "platform/gdi/cell_drawing.h"
#include "platform/render/text_cells.h"
#include "platform/system/utf.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace platform {

namespace {

// One parsed tag. An attribute without a value is kept with an empty string, and a repeated
// attribute keeps its last value.
struct Tag {
    std::string name; // lower case
    bool closing = false;
    std::map<std::string, std::string> attributes;
};

// The cast to unsigned char is needed because tolower is undefined for negative values, which
// bytes of UTF-8 text can be.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// Reads the tag between '<' and '>' (both excluded).
Tag ParseTag(std::string_view inside) {
    Tag tag;
    size_t i = 0;
    if (i < inside.size() && inside[i] == '/') {
        tag.closing = true;
        ++i;
    }
    const auto isSpace = [](char c) { return std::isspace(static_cast<unsigned char>(c)) != 0; };
    size_t start = i;
    // The name also ends at a slash, so that "br/" gives the name "br".
    while (i < inside.size() && !isSpace(inside[i]) && inside[i] != '/')
        ++i;
    tag.name = Lower(inside.substr(start, i - start));
    while (i < inside.size()) {
        while (i < inside.size() && (isSpace(inside[i]) || inside[i] == '/'))
            ++i;
        start = i;
        while (i < inside.size() && !isSpace(inside[i]) && inside[i] != '=' && inside[i] != '/')
            ++i;
        // Nothing was read when the text has ended or a stray '=' stands here. Without this stop a
        // stray '=' would keep the loop in place forever.
        if (i == start)
            break;
        std::string name = Lower(inside.substr(start, i - start));
        std::string value;
        if (i < inside.size() && inside[i] == '=') {
            ++i;
            if (i < inside.size() && (inside[i] == '"' || inside[i] == '\'')) {
                const char quote = inside[i++];
                start = i;
                // A quoted value may hold spaces and slashes; when the closing quote is missing it
                // runs to the end of the tag.
                while (i < inside.size() && inside[i] != quote)
                    ++i;
                value = std::string(inside.substr(start, i - start));
                if (i < inside.size())
                    ++i;
            } else {
                start = i;
                // An unquoted value ends at white space but not at a slash, so that a path stays
                // whole.
                while (i < inside.size() && !isSpace(inside[i]))
                    ++i;
                value = std::string(inside.substr(start, i - start));
            }
        }
        tag.attributes[name] = value;
    }
    return tag;
}

// The character an entity stands for (the ones a help page uses); 0 when unknown.
char32_t Entity(std::string_view name) {
    // Numeric form: "#8212" is read as decimal after one character, "#x2014" as hexadecimal after
    // two; both give the same dash.
    if (!name.empty() && name[0] == '#') {
        const bool hex = name.size() > 1 && (name[1] == 'x' || name[1] == 'X');
        const std::string digits(name.substr(hex ? 2 : 1));
        // At most 8 digits, so that even the largest hexadecimal value, 0xFFFFFFFF, fits an
        // unsigned long of 32 bits.
        if (digits.empty() || digits.size() > 8)
            return 0;
        char* end = nullptr;
        const unsigned long value = std::strtoul(digits.c_str(), &end, hex ? 16 : 10);
        // Refuses trailing characters, zero, values beyond the last Unicode code point and
        // surrogate halves, none of which can be written as a UTF-8 character of the page.
        if (*end != '\0' || value == 0 || value > 0x10FFFF || (value >= 0xD800 && value < 0xE000))
            return 0;
        return static_cast<char32_t>(value);
    }
    static const std::map<std::string_view, char32_t> named = {
        {"amp", U'&'},       {"lt", U'<'},        {"gt", U'>'},          {"quot", U'"'},
        {"apos", U'\''},     {"nbsp", U'\u00A0'}, {"mdash", U'\u2014'},  {"ndash", U'\u2013'},
        {"rarr", U'\u2192'}, {"larr", U'\u2190'}, {"hellip", U'\u2026'}, {"copy", U'\u00A9'},
    };
    const auto found = named.find(name);
    return found == named.end() ? 0 : found->second;
}

// Text of the page with its entities replaced.
std::u16string DecodeText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&') {
            const size_t end = text.find(';', i);
            // The semicolon must follow within 10 characters, which leaves up to 9 for the name. A
            // bare ampersand in a sentence is thus not paired with a semicolon far behind it.
            if (end != std::string_view::npos && end - i <= 10) {
                if (const char32_t ch = Entity(text.substr(i + 1, end - i - 1))) {
                    AppendUtf8(out, ch);
                    // Stands on the semicolon, which the loop's own step then passes. An unknown
                    // entity does not get here: its ampersand is copied below and the rest follows
                    // as plain text.
                    i = end;
                    continue;
                }
            }
        }
        out += text[i];
    }
    return ToUtf16(out);
}

// The no-break space is left out on purpose of wrapping: words joined by it count as one word in
// Words.
bool IsSpace(char16_t c) {
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\r' || c == u'\f';
}

// Builds the rows: words wrap at the width; blocks start on a row of their own.
class Layout {
public:
    // Widths below 8 are raised to 8.
    explicit Layout(int width) : width_(std::max(8, width)) {}

    // A new block; blank: with an empty row before it (unless at the top).
    void Block(bool blank, int indent, std::u16string prefix = {}) {
        // Closes the row without adding one, so several blocks in succession leave no rows of
        // their own. The blank row is added only after a row with pieces, which keeps two blank
        // rows from following each other.
        EndRow();
        if (blank && !document_.rows.empty() && !document_.rows.back().pieces.empty())
            document_.rows.emplace_back();
        indent_ = indent;
        prefix_ = std::move(prefix);
        hang_ = indent + TextWidthUnits(prefix_);
    }
    // The next word opens a new row. A pending space is dropped with the old one.
    void EndRow() {
        open_ = false;
        space_ = false;
    }
    // The row is not known yet when the tag is read, so the name waits until Open or Take places
    // it.
    void Anchor(const std::u16string& name) {
        if (!name.empty())
            anchors_.push_back(name);
    }
    void Words(std::u16string_view text) {
        size_t i = 0;
        while (i < text.size()) {
            if (IsSpace(text[i])) {
                // A run of white space becomes one pending space, and none at the start of a
                // block. The flag outlives the call, so a space before or after a tag still
                // separates the words around it.
                space_ = open_;
                ++i;
                continue;
            }
            size_t end = i;
            while (end < text.size() && !IsSpace(text[end]))
                ++end;
            Word(text.substr(i, end - i));
            i = end;
        }
    }
    // A preformatted line, kept as it is; what the width cannot hold goes on in the next row.
    void Line(std::u16string_view text) {
        // The body runs once even for an empty line, giving a row with an empty piece. Such a row
        // counts as filled and is not trimmed at the end of the page.
        do {
            Open(indent_, prefix_);
            const size_t fit = Fit(text, width_ - used_);
            Piece(text.substr(0, fit));
            text.remove_prefix(fit);
            EndRow();
        } while (!text.empty());
    }

    // The look of the text to come, switched by LayOutHelp as tags open and close. link is an
    // index into the document's links, -1 outside a link.
    bool bold = false;
    int link = -1;

    // Names after the last text are still waiting here. With the row closed they get the number
    // after the last row, so users of the anchors must clamp it.
    HelpDocument Take() {
        PlaceAnchors();
        return std::move(document_);
    }
    HelpDocument& Document() { return document_; }

private:
    // Starts a row with its indent and prefix as a plain piece. The pending space is dropped, so a
    // wrapped row does not begin with it.
    void Open(int indent, const std::u16string& prefix) {
        document_.rows.emplace_back();
        open_ = true;
        space_ = false;
        used_ = 0;
        // Must come after the row is added and marked open, as the row number is worked out from
        // both.
        PlaceAnchors();
        const std::u16string lead = std::u16string(static_cast<size_t>(indent), u' ') + prefix;
        if (!lead.empty()) {
            document_.rows.back().pieces.push_back(HelpPiece{lead, -1, false});
            used_ = TextWidthUnits(lead);
        }
    }
    void PlaceAnchors() {
        // With 5 rows, an open row is number 4, the last one; with none open the names belong to
        // the row to come, number 5.
        const int row = static_cast<int>(document_.rows.size()) - (open_ ? 1 : 0);
        for (const std::u16string& name : anchors_)
            document_.anchors.emplace(name, std::max(0, row));
        anchors_.clear();
    }
    // Adds one word, wrapping before it when it does not fit. With width 20, 15 used and a space
    // pending, a word of 4 still fits, while one of 5 moves to the next row.
    void Word(std::u16string_view word) {
        const int width = TextWidthUnits(word);
        if (!open_) {
            Open(indent_, prefix_);
            // The bullet or number shows on the first row of its block alone.
            prefix_.clear();
        } else if (used_ + (space_ ? 1 : 0) + width > width_ && used_ > hang_) {
            // Reached only when the row holds more than its lead; otherwise a word too long for
            // any row would leave an empty row above it.
            Open(hang_, {});
        } else if (space_) {
            // Unstyled, so the space before a link's first word is not part of the link.
            Piece(u" ", false);
        }
        space_ = false;
        // A word longer than a row (an address, a path) goes on in the rows below.
        while (used_ + TextWidthUnits(word) > width_) {
            const size_t fit = Fit(word, width_ - used_);
            Piece(word.substr(0, fit));
            word.remove_prefix(fit);
            Open(hang_, {});
        }
        Piece(word);
    }
    // How much of text fits in room units: whole characters, at least one.
    static size_t Fit(std::u16string_view text, int room) {
        // Measures longer and longer beginnings of the text. The first character is taken even
        // without room, so the loops in Word and Line move on whatever the indent.
        size_t fit = 0;
        while (fit < text.size()) {
            size_t next = fit + 1;
            if (next < text.size() && text[fit] >= 0xD800 && text[fit] < 0xDC00)
                ++next; // a surrogate pair is one character
            if (fit > 0 && TextWidthUnits(text.substr(0, next)) > room)
                break;
            fit = next;
        }
        return fit;
    }
    // Text of the same look is joined to the last piece, so a plain sentence is one piece. Spaces
    // are not bold, so two bold words make three pieces.
    void Piece(std::u16string_view text, bool styled = true) {
        HelpRow& row = document_.rows.back();
        const int pieceLink = styled ? link : (link >= 0 && linkOpen() ? link : -1);
        const bool pieceBold = styled ? bold : false;
        if (!row.pieces.empty() && row.pieces.back().link == pieceLink &&
            row.pieces.back().bold == pieceBold && !(row.pieces.size() == 1 && used_ == hang_))
            row.pieces.back().text += text;
        else
            row.pieces.push_back(HelpPiece{std::u16string(text), pieceLink, pieceBold});
        used_ += TextWidthUnits(text);
    }
    // A space between two words of the same link belongs to the link.
    bool linkOpen() const {
        // Tells whether the link has already begun on this row.
        const HelpRow& row = document_.rows.back();
        return !row.pieces.empty() && row.pieces.back().link == link;
    }

    int width_;
    HelpDocument document_;
    // Names read but not yet given a row.
    std::vector<std::u16string> anchors_;
    std::u16string prefix_;
    int indent_ = 0;
    int hang_ = 0;
    // Units filled in the open row, its lead included.
    int used_ = 0;
    bool open_ = false;
    bool space_ = false;
};

// One open list. Each level has its own counter, so an outer list goes on counting after an inner
// one ends.
struct ListLevel {
    bool ordered = false;
    int next = 1;
};

} // namespace

// Anchors are stored without the '#': "#keys" is looked up as "keys". A target such as
// "other.html#keys" does not begin with '#' and gives -1.
int HelpDocument::TargetRow(int link) const {
    if (link < 0 || link >= static_cast<int>(links.size()))
        return -1;
    const std::u16string& target = links[static_cast<size_t>(link)];
    if (target.empty() || target[0] != u'#')
        return -1;
    const auto found = anchors.find(target.substr(1));
    return found == anchors.end() ? -1 : found->second;
}

// A link wrapped over two rows gives the upper one, and a link without text gives -1. Pass an
// index of 0 or more: -1 would match plain text.
int HelpDocument::LinkRow(int link) const {
    for (size_t r = 0; r < rows.size(); ++r)
        for (const HelpPiece& piece : rows[r].pieces)
            if (piece.link == link)
                return static_cast<int>(r);
    return -1;
}

// Includes the indent and the bullet or number; a row outside the document gives an empty string.
std::u16string HelpDocument::RowText(int row) const {
    std::u16string text;
    if (row < 0 || row >= static_cast<int>(rows.size()))
        return text;
    for (const HelpPiece& piece : rows[static_cast<size_t>(row)].pieces)
        text += piece.text;
    return text;
}

HelpDocument LayOutHelp(std::string_view html, int width) {
    Layout layout(width);
    std::vector<ListLevel> lists;
    int skipping = 0; // inside head, style or script: no text
    // Counts nested b and strong tags, so that closing the inner one leaves the outer one's bold
    // on.
    int boldDepth = 0;
    bool pre = false;
    bool preStart = false;
    int indent = 0;
    size_t i = 0;
    while (i < html.size()) {
        if (html[i] != '<') {
            // The last text run has no '<' behind it; the minimum turns "not found" into the end
            // of the page.
            const size_t end = std::min(html.find('<', i), html.size());
            const std::string_view raw = html.substr(i, end - i);
            i = end;
            if (skipping > 0)
                continue;
            std::u16string text = DecodeText(raw);
            // The line break right after <pre> only opens the block.
            if (pre && preStart && !text.empty()) {
                if (text.size() > 1 && text[0] == u'\r' && text[1] == u'\n')
                    text.erase(0, 2);
                else if (text[0] == u'\n')
                    text.erase(0, 1);
            }
            preStart = false;
            if (!pre) {
                layout.Words(text);
                continue;
            }
            // Preformatted: each line as it is.
            size_t start = 0;
            // A text that ends in a line break leaves an empty remainder, which is not a line:
            // "a\nb\n" gives two rows. The empty line in "a\n\nb" has a break behind it and is
            // kept.
            while (start <= text.size()) {
                size_t stop = text.find(u'\n', start);
                if (stop == std::u16string::npos)
                    stop = text.size();
                std::u16string line = text.substr(start, stop - start);
                if (!line.empty() && line.back() == u'\r')
                    line.pop_back();
                if (stop < text.size() || !line.empty())
                    layout.Line(line);
                start = stop + 1;
            }
            continue;
        }
        // Comes before the search for '>', as a comment may contain one. A comment that is not
        // closed takes the rest of the page.
        if (html.compare(i, 4, "<!--") == 0) {
            const size_t end = html.find("-->", i + 4);
            i = end == std::string_view::npos ? html.size() : end + 3;
            continue;
        }
        // A tag that is not closed ends the layout.
        const size_t close = html.find('>', i);
        if (close == std::string_view::npos)
            break;
        const Tag tag = ParseTag(html.substr(i + 1, close - i - 1));
        i = close + 1;
        // Document type declarations, processing instructions and tags without a name show
        // nothing.
        if (tag.name.empty() || tag.name[0] == '!' || tag.name[0] == '?')
            continue;
        const std::string& name = tag.name;
        if (name == "head" || name == "style" || name == "script" || name == "title") {
            // A depth, as these nest: a title within a head goes 0, 1, 2, 1, 0. A stray closing
            // tag cannot push it below 0.
            skipping = std::max(0, skipping + (tag.closing ? -1 : 1));
            continue;
        }
        if (skipping > 0)
            continue;
        if (!tag.closing) {
            for (const char* key : {"id", "name"})
                if (const auto found = tag.attributes.find(key); found != tag.attributes.end())
                    layout.Anchor(ToUtf16(found->second));
        }
        const bool heading = name.size() == 2 && name[0] == 'h' && name[1] >= '1' && name[1] <= '6';
        if (heading || name == "p" || name == "div" || name == "pre" || name == "table" ||
            name == "blockquote") {
            // Both the opening and the closing tag ask for a blank row, but Block adds just one. A
            // heading followed by a paragraph gives the heading in row 0, a blank row 1 and the
            // paragraph in row 2.
            layout.Block(true, indent);
            if (heading)
                layout.bold = !tag.closing || boldDepth > 0;
            if (name == "pre") {
                pre = !tag.closing;
                preStart = pre;
            }
            if (name == "blockquote")
                indent = std::max(0, indent + (tag.closing ? -4 : 4));
            // Repeated with the indent as it is now, since closing a blockquote has just reduced
            // it.
            if (tag.closing)
                layout.Block(false, indent);
        } else if (name == "ul" || name == "ol" || name == "dl") {
            if (!tag.closing) {
                // A blank row comes before an outermost list, not before one inside another. This
                // must be asked before the new level is pushed.
                layout.Block(lists.empty(), indent);
                lists.push_back(ListLevel{name == "ol", 1});
                // A definition list adds no indent of its own; its dd entries are indented below.
                indent += name == "dl" ? 0 : 2;
            } else if (!lists.empty()) {
                lists.pop_back();
                indent = std::max(0, indent - (name == "dl" ? 0 : 2));
                layout.Block(false, indent);
            }
        } else if (name == "li" && !tag.closing) {
            std::u16string prefix = u"\u2022 ";
            if (!lists.empty() && lists.back().ordered)
                prefix = ToUtf16(std::to_string(lists.back().next++) + ". ");
            // The prefix stands in the two columns the list was indented by: in a first-level list
            // with indent 2 the bullet starts at column 0 and the text at column 2.
            layout.Block(false, std::max(0, indent - 2), prefix);
        } else if (name == "dt" && !tag.closing) {
            layout.Block(false, indent);
            layout.bold = true;
        } else if (name == "dt" && tag.closing) {
            layout.bold = boldDepth > 0;
        } else if (name == "dd" && !tag.closing) {
            layout.Block(false, indent + 4);
        } else if (name == "br" || name == "tr") {
            // Ends the row without a blank one, so two br tags in a row act as one. Table cells
            // have no case here: the cells of a table row run on as words.
            layout.Block(false, indent);
        } else if (name == "b" || name == "strong") {
            boldDepth = std::max(0, boldDepth + (tag.closing ? -1 : 1));
            layout.bold = boldDepth > 0;
        } else if (name == "a") {
            if (tag.closing) {
                layout.link = -1;
            } else if (const auto href = tag.attributes.find("href");
                       href != tag.attributes.end()) {
                // An a tag without href serves as an anchor alone and starts no link.
                HelpDocument& document = layout.Document();
                document.links.push_back(ToUtf16(href->second));
                layout.link = static_cast<int>(document.links.size()) - 1;
            }
        }
    }
    // Must precede Take, which numbers the waiting anchors by whether a row is open.
    layout.EndRow();
    HelpDocument document = layout.Take();
    // Drops the blank row that a closing block leaves at the end of the page.
    while (!document.rows.empty() && document.rows.back().pieces.empty())
        document.rows.pop_back();
    return document;
}

} // namespace platform
