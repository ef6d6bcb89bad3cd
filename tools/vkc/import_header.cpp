/*
 * Reads the '#key:value' lines that may open an import and works out which column holds what.
 * ParseImportHeader walks the text line by line, fills an ImportLayout and notes where the data
 * starts. ResolveColumns is a second step, because splitting the column names needs the final
 * separator, which the caller passes in. Columns count from 1 in the text and from 0 in the
 * structures, with -1 for none.
 */
#include "tools/vkc/import_header.h"

#include <charconv>
#include <vector>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Changes ASCII letters only, whatever the locale, so the bytes of other UTF-8 characters stay as
// they are.
std::string Lower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

bool ParseColumnNumber(std::string_view value, int32_t& column) {
    std::string_view number = Trim(value);
    int32_t parsed = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    // "3" becomes column 2. Zero, negative numbers, "2x" and an empty value are refused, and
    // column then keeps its old value.
    if (ec != std::errc() || ptr != number.data() + number.size() || parsed < 1)
        return false;
    column = parsed - 1;
    return true;
}

bool ParseTruth(std::string_view value) {
    std::string word = Lower(Trim(value));
    return word == "true" || word == "yes" || word == "1" || word == "on";
}

// '#if matches:' says what to do with a line that matches a note already there.
DuplicateRule MatchRuleFrom(std::string_view value) {
    // Searches for words inside the value, so longer phrases work: "update current" gives Update,
    // "keep both" gives Add, and "keep current", like any value with none of these words, gives
    // Skip.
    std::string words = Lower(Trim(value));
    if (words.find("update") != std::string::npos)
        return DuplicateRule::Update;
    if (words.find("duplicate") != std::string::npos || words.find("both") != std::string::npos)
        return DuplicateRule::Add;
    return DuplicateRule::Skip;
}

} // namespace

char SeparatorFromName(std::string_view name) {
    // Tested before trimming, because a lone space or tab is itself a separator and Trim would
    // leave nothing of it.
    if (name.size() == 1) {
        char c = name[0];
        return c == '"' || c == '\r' || c == '\n' || c == 0 ? 0 : c;
    }
    std::string word = Lower(Trim(name));
    if (word == "tab" || word == "\\t")
        return '\t';
    if (word == "comma")
        return ',';
    if (word == "semicolon")
        return ';';
    if (word == "space")
        return ' ';
    if (word == "pipe")
        return '|';
    if (word == "colon")
        return ':';
    // Handles one character with blanks around it, as in "#separator: ;", whose value is " ;". The
    // call goes one level deep, since the word now has size 1.
    return word.size() == 1 ? SeparatorFromName(word) : 0;
}

HeaderResult ParseImportHeader(std::string_view text, ImportLayout& layout, std::string& error) {
    layout = ImportLayout();
    size_t pos = 0;
    int32_t line = 0;
    size_t dataStart = 0;
    int32_t headerLines = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // The last line may lack its line feed; next is then the end of the text, which also ends
        // the loop.
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view content = text.substr(pos, next - pos);
        // Removed at the start of any line, not just the first. Otherwise the mark would hide the
        // '#' and the line would count as data.
        if (content.starts_with(ByteOrderMark))
            content.remove_prefix(ByteOrderMark.size());
        if (!content.empty() && content.back() == '\n')
            content.remove_suffix(1);
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);
        bool blank = Trim(content).empty();
        // The '#' must be the very first character: a line that starts with a space before it is
        // data. Without such a line reachedData stays false, which tells the caller that the
        // header may go on beyond this text.
        if (!blank && content.front() != '#') {
            layout.reachedData = true;
            break;
        }
        ++line;
        pos = next;
        if (blank)
            continue; // a blank line ends no header; the data starts after the last header line
        // Moves only at '#' lines. In "#html:true\n\nx" the first line sets it to 11 and
        // headerLines to 1; the blank line moves pos to 12 but stays with the data. A blank line
        // between two '#' lines is counted in the header.
        dataStart = pos;
        headerLines = line;
        // The first colon splits key and value, so "#separator::" has the value ":". The '#' takes
        // position 0, which keeps colon - 1 below from wrapping around.
        size_t colon = content.find(':');
        if (colon == std::string_view::npos)
            continue; // a comment
        std::string key = Lower(Trim(content.substr(1, colon - 1)));
        std::string_view value = content.substr(colon + 1);
        auto badColumn = [&](std::string_view what) {
            error = "line " + std::to_string(line) + ": the " + std::string(what) + " \"" +
                    std::string(Trim(value)) + "\" is not a column number";
            return HeaderResult::BadColumn;
        };
        if (key == "separator") {
            layout.separator = SeparatorFromName(value);
            if (layout.separator == 0) {
                error = "line " + std::to_string(line) + ": unsupported separator \"" +
                        std::string(Trim(value)) +
                        "\" (use Tab, Comma, Semicolon, Space, Pipe, Colon or one character)";
                return HeaderResult::BadSeparator;
            }
        } else if (key == "html") {
            layout.html = ParseTruth(value);
        } else if (key == "columns") {
            layout.hasColumnNames = true;
            layout.columnNames.assign(value);
        } else if (key == "deck") {
            layout.deck.assign(Trim(value));
        } else if (key == "deck column") {
            if (!ParseColumnNumber(value, layout.deckColumn))
                return badColumn(key);
        } else if (key == "guid column") {
            if (!ParseColumnNumber(value, layout.guidColumn))
                return badColumn(key);
        } else if (key == "notetype column") {
            if (!ParseColumnNumber(value, layout.notetypeColumn))
                return badColumn(key);
        } else if (key == "tags column") {
            if (!ParseColumnNumber(value, layout.tagsColumn))
                return badColumn(key);
        } else if (key == "if matches") {
            // Set even when the rule turns out to be Skip, so the caller can tell a rule that was
            // given from the default.
            layout.hasMatchRule = true;
            layout.matchRule = MatchRuleFrom(value);
        }
        // '#notetype:', '#tags:' and any other key: nothing in a course holds them.
    }
    // Stored only once every header line was accepted; after a bad value dataStart and headerLines
    // are still 0, though other fields may be filled.
    layout.dataStart = dataStart;
    layout.headerLines = headerLines;
    if (text.substr(dataStart).starts_with(ByteOrderMark))
        layout.dataStart += ByteOrderMark.size();
    return HeaderResult::Ok;
}

ImportColumns ResolveColumns(const ImportLayout& layout, char separator, int32_t pickA,
                             int32_t pickB) {
    ImportColumns columns;
    columns.a = -1;
    columns.b = -1;
    // Columns that must not become A or B by default. A column number may be in it twice without
    // harm.
    std::vector<int32_t> meta;
    auto addMeta = [&](int32_t column) {
        if (column >= 0)
            meta.push_back(column);
    };
    if (layout.hasColumnNames) {
        std::string_view names = layout.columnNames;
        int32_t index = 0;
        size_t start = 0;
        for (;; ++index) {
            // Separator 0 means none is known, and the whole value is then taken as one name. On
            // the last name end is npos, and substr cuts the huge length down to what is left.
            size_t end = separator == 0 ? std::string_view::npos : names.find(separator, start);
            std::string_view field = Trim(names.substr(start, end - start));
            if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
                field = field.substr(1, field.size() - 2);
            std::string name = Lower(field);
            // The first column with a name wins; a second "Front" matches no branch and remains an
            // ordinary column. "Front,Back,Tags" split at commas gives A = 0, B = 1 and puts 2 in
            // meta.
            if ((name == "a" || name == "front") && columns.a < 0)
                columns.a = index;
            else if ((name == "b" || name == "back") && columns.b < 0)
                columns.b = index;
            else if ((name == "lesson" || name == "deck") && columns.lesson < 0)
                columns.lesson = index;
            else if (name == "score" && columns.score < 0)
                columns.score = index;
            else if (name == "tags" || name == "guid" || name == "notetype" || name == "note type")
                meta.push_back(index);
            if (end == std::string_view::npos)
                break;
            start = end + 1;
        }
    }
    if (layout.deckColumn >= 0)
        columns.lesson = layout.deckColumn;
    addMeta(layout.guidColumn);
    addMeta(layout.notetypeColumn);
    addMeta(layout.tagsColumn);
    // Has to follow the '#deck column:' override above, so that the lesson column actually used is
    // the one kept from A and B.
    addMeta(columns.lesson);
    addMeta(columns.score);
    // The user's choice is not checked against meta, so a tags or GUID column can be picked as A
    // or B on purpose.
    if (pickA >= 0)
        columns.a = pickA;
    if (pickB >= 0)
        columns.b = pickB;
    auto isFree = [&](int32_t column) {
        for (int32_t taken : meta)
            if (taken == column)
                return false;
        return column != columns.a && column != columns.b;
    };
    // Fills A first, then B, from the lowest free columns. With the GUID in column 0 and the deck
    // in 2, A becomes 1 and B becomes 3; with pickB = 0 and nothing else given, A becomes 1. The
    // loop ends because only finitely many columns are taken.
    for (int32_t column = 0; columns.a < 0 || columns.b < 0; ++column) {
        if (!isFree(column))
            continue;
        (columns.a < 0 ? columns.a : columns.b) = column;
    }
    return columns;
}
