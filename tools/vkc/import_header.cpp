/*
 * Turns the '#key:value' lines at the start of a text into an ImportLayout, and later settles
 * which columns hold the two sides of a card, the lesson and the score. ParseImportHeader comes
 * first and keeps the '#columns:' value whole, because the separator may be named on a later line;
 * SplitColumnNames then cuts it. The names reach ResolveColumns as hints, where RoleOfName gives
 * their meaning and the layout's column lines are weighed against them. Nothing is kept between
 * calls: what is known travels in the layout and the hints.
 */
#include "tools/vkc/import_header.h"

#include <algorithm>
#include <charconv>
#include <vector>

namespace {

constexpr std::string_view ByteOrderMark = "\xEF\xBB\xBF";

// Cuts spaces and tabs but no line ends, which ParseImportHeader removes itself. The result points
// into the caller's text.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t'))
        text.remove_suffix(1);
    return text;
}

// Turns a one-based number into a zero-based column: " 3 " gives 2. An empty value, "0", "-1",
// "+3" and a number too large for int32_t are refused, and column then keeps its value.
bool ParseColumnNumber(std::string_view value, int32_t& column) {
    std::string_view number = Trim(value);
    int32_t parsed = 0;
    auto [ptr, ec] = std::from_chars(number.data(), number.data() + number.size(), parsed);
    // from_chars stops at the first character that is no digit, so "3x" parses as 3; comparing ptr
    // with the end refuses it.
    if (ec != std::errc() || ptr != number.data() + number.size() || parsed < 1)
        return false;
    column = parsed - 1;
    return true;
}

// Any other word, and an empty value, counts as false without an error.
bool ParseTruth(std::string_view value) {
    std::string word = AsciiLower(Trim(value));
    return word == "true" || word == "yes" || word == "1" || word == "on";
}

// '#if matches:' says what to do with a line that matches a note already there.
DuplicateRule MatchRuleFrom(std::string_view value) {
    // The words are searched for anywhere in the value, "update" first: "Keep both" gives Add, and
    // a value with none of them gives Skip rather than an error.
    std::string words = AsciiLower(Trim(value));
    if (words.find("update") != std::string::npos)
        return DuplicateRule::Update;
    if (words.find("duplicate") != std::string::npos || words.find("both") != std::string::npos)
        return DuplicateRule::Add;
    return DuplicateRule::Skip;
}

} // namespace

// Bytes outside ASCII stay as they are, so UTF-8 text is not damaged, but a letter such as 'Ü'
// keeps its case.
std::string AsciiLower(std::string_view text) {
    std::string out(text);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return out;
}

// Tries the names first and then takes the text literally: "Pipe" gives "|", "||" gives "||" and
// "tabb" gives nothing. An empty name also ends as an empty result, which ParseImportHeader
// reports as unsupported.
std::string SeparatorFromName(std::string_view name) {
    std::string word = AsciiLower(Trim(name));
    if (word == "tab" || word == "\\t")
        return "\t";
    if (word == "comma")
        return ",";
    if (word == "semicolon")
        return ";";
    if (word == "space")
        return " ";
    if (word == "pipe")
        return "|";
    if (word == "colon")
        return ":";
    // The characters as given; a lone space or tab is no name to trim. A word of letters is a
    // name misspelt.
    std::string_view chars = Trim(name).empty() ? name : Trim(name);
    // The size test lets a single letter through as a separator; only longer runs of letters count
    // as a misspelt name.
    if (chars.size() > 1 && std::all_of(chars.begin(), chars.end(), [](char c) {
            return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        }))
        return {};
    // Quotes and line breaks would break the records; other control characters (but tab) are
    // no separator anyone writes, and would act on a terminal that shows them.
    for (char c : chars)
        if (c == '"' || (static_cast<unsigned char>(c) < 0x20 && c != '\t') || c == 0x7F)
            return {};
    return std::string(chars);
}

ColumnRole RoleOfName(std::string_view name) {
    struct Named {
        std::string_view name;
        ColumnRole role;
    };
    // Compared with a name already put through AsciiLower, so ASCII letters here must be in lower
    // case. A name that starts with a letter outside ASCII needs an entry for each case, as
    // "übersetzung" and "Übersetzung" have. The first entry that matches decides.
    static constexpr Named Names[] = {
        {"a", ColumnRole::A},
        {"front", ColumnRole::A},
        {"question", ColumnRole::A},
        {"word", ColumnRole::A},
        {"words", ColumnRole::A},
        {"term", ColumnRole::A},
        {"expression", ColumnRole::A},
        {"vocabulary", ColumnRole::A},
        {"vocab", ColumnRole::A},
        {"kanji", ColumnRole::A},
        {"hanzi", ColumnRole::A},
        {"simplified", ColumnRole::A},
        {"phrase", ColumnRole::A},
        {"sentence", ColumnRole::A},
        {"text", ColumnRole::A},
        {"wort", ColumnRole::A},
        {"vokabel", ColumnRole::A},
        {"vorderseite", ColumnRole::A},
        {"begriff", ColumnRole::A},
        {"frage", ColumnRole::A},
        {"mot", ColumnRole::A},
        {"palabra", ColumnRole::A},
        {"pregunta", ColumnRole::A},
        {"b", ColumnRole::B},
        {"back", ColumnRole::B},
        {"answer", ColumnRole::B},
        {"meaning", ColumnRole::B},
        {"meanings", ColumnRole::B},
        {"definition", ColumnRole::B},
        {"translation", ColumnRole::B},
        {"english", ColumnRole::B},
        {"gloss", ColumnRole::B},
        {"bedeutung", ColumnRole::B},
        {"übersetzung", ColumnRole::B},
        {"Übersetzung", ColumnRole::B},
        {"antwort", ColumnRole::B},
        {"rückseite", ColumnRole::B},
        {"traduction", ColumnRole::B},
        {"réponse", ColumnRole::B},
        {"signification", ColumnRole::B},
        {"significado", ColumnRole::B},
        {"respuesta", ColumnRole::B},
        {"traducción", ColumnRole::B},
        {"lesson", ColumnRole::Lesson},
        {"deck", ColumnRole::Lesson},
        {"score", ColumnRole::Score},
        {"reading", ColumnRole::Aside},
        {"readings", ColumnRole::Aside},
        {"kana", ColumnRole::Aside},
        {"hiragana", ColumnRole::Aside},
        {"katakana", ColumnRole::Aside},
        {"furigana", ColumnRole::Aside},
        {"pinyin", ColumnRole::Aside},
        {"romaji", ColumnRole::Aside},
        {"romanization", ColumnRole::Aside},
        {"pronunciation", ColumnRole::Aside},
        {"ipa", ColumnRole::Aside},
        {"traditional", ColumnRole::Aside},
        {"notes", ColumnRole::Aside},
        {"note", ColumnRole::Aside},
        {"example", ColumnRole::Aside},
        {"examples", ColumnRole::Aside},
        {"audio", ColumnRole::Aside},
        {"sound", ColumnRole::Aside},
        {"image", ColumnRole::Aside},
        {"pos", ColumnRole::Aside},
        {"part of speech", ColumnRole::Aside},
        {"level", ColumnRole::Aside},
        {"id", ColumnRole::Aside},
        {"no", ColumnRole::Aside},
        {"no.", ColumnRole::Aside},
        {"#", ColumnRole::Aside},
        {"number", ColumnRole::Aside},
        {"rank", ColumnRole::Aside},
        {"frequency", ColumnRole::Aside},
        {"category", ColumnRole::Aside},
        {"chapter", ColumnRole::Aside},
        {"unit", ColumnRole::Aside},
        {"english", ColumnRole::Language},
        {"german", ColumnRole::Language},
        {"french", ColumnRole::Language},
        {"spanish", ColumnRole::Language},
        {"italian", ColumnRole::Language},
        {"portuguese", ColumnRole::Language},
        {"russian", ColumnRole::Language},
        {"japanese", ColumnRole::Language},
        {"chinese", ColumnRole::Language},
        {"korean", ColumnRole::Language},
        {"deutsch", ColumnRole::Language},
        {"englisch", ColumnRole::Language},
        {"tags", ColumnRole::Left},
        {"guid", ColumnRole::Left},
        {"notetype", ColumnRole::Left},
        {"note type", ColumnRole::Left},
    };
    std::string lower = AsciiLower(Trim(name));
    for (const Named& named : Names)
        if (named.name == lower)
            return named.role;
    return ColumnRole::Other;
}

// A name's index in the result is its column number, so empty names are kept: "a,b," gives three
// names, the last one empty. With an empty separator the whole value is one name.
std::vector<std::string> SplitColumnNames(std::string_view names, std::string_view separator) {
    std::vector<std::string> out;
    size_t start = 0;
    for (;;) {
        size_t end = separator.empty() ? std::string_view::npos : names.find(separator, start);
        // For the last name end is npos, and the huge count that end - start gives is cut by
        // substr to what is left.
        std::string_view field = Trim(names.substr(start, end - start));
        // A lone quote is both the front and the back of its field; the size test leaves it as it
        // is.
        if (field.size() >= 2 && field.front() == '"' && field.back() == '"')
            field = field.substr(1, field.size() - 2);
        out.emplace_back(field);
        if (end == std::string_view::npos)
            return out;
        start = end + separator.size();
    }
}

// When a name occurs twice, the lower column is returned.
int32_t ColumnNamed(const std::vector<std::string>& names, std::string_view name) {
    std::string wanted = AsciiLower(Trim(name));
    for (size_t i = 0; i < names.size(); ++i)
        if (AsciiLower(Trim(names[i])) == wanted)
            return int32_t(i);
    return -1;
}

// pos moves over every line taken, dataStart only past '#' lines, so blank lines after the last of
// them stay with the data. "#html:true\n\n#deck:X\n\nfoo" gives dataStart 20 and headerLines 3:
// the blank line in between counts, the one before "foo" does not. After a bad value the layout is
// filled only up to that line.
HeaderResult ParseImportHeader(std::string_view text, ImportLayout& layout, std::string& error) {
    layout = ImportLayout();
    size_t pos = 0;
    int32_t line = 0;
    size_t dataStart = 0;
    int32_t headerLines = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        // A last line without a line feed ends with the text. If no data line was met by then,
        // reachedData stays false.
        size_t next = end == std::string_view::npos ? text.size() : end + 1;
        std::string_view content = text.substr(pos, next - pos);
        // Without this, a mark before the first '#' would make that line look like data.
        if (content.starts_with(ByteOrderMark))
            content.remove_prefix(ByteOrderMark.size());
        if (!content.empty() && content.back() == '\n')
            content.remove_suffix(1);
        if (!content.empty() && content.back() == '\r')
            content.remove_suffix(1);
        bool blank = Trim(content).empty();
        // The blank test comes first because front() must not be called on an empty line.
        if (!blank && content.front() != '#') {
            layout.reachedData = true;
            break;
        }
        ++line;
        pos = next;
        if (blank)
            continue; // a blank line ends no header; the data starts after the last header line
        dataStart = pos;
        headerLines = line;
        size_t colon = content.find(':');
        if (colon == std::string_view::npos)
            continue; // a comment
        // The first colon ends the key, and later ones belong to the value: "#separator::" gives
        // the key "separator" and the value ":".
        std::string key = AsciiLower(Trim(content.substr(1, colon - 1)));
        std::string_view value = content.substr(colon + 1);
        auto badColumn = [&](std::string_view what) {
            error = "line " + std::to_string(line) + ": the " + std::string(what) + " \"" +
                    std::string(Trim(value)) + "\" is not a column number";
            return HeaderResult::BadColumn;
        };
        if (key == "separator") {
            // The value is passed untrimmed, since a lone space or tab can itself be the
            // separator.
            layout.separator = SeparatorFromName(value);
            if (layout.separator.empty()) {
                error = "line " + std::to_string(line) + ": unsupported separator \"" +
                        std::string(Trim(value)) +
                        "\" (use Tab, Comma, Semicolon, Space, Pipe, Colon or the characters)";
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
            // Tells a rule given as Skip from the default, which is Skip too.
            layout.hasMatchRule = true;
            layout.matchRule = MatchRuleFrom(value);
        }
        // '#notetype:', '#tags:' and any other key: nothing in a course holds them.
    }
    layout.dataStart = dataStart;
    layout.headerLines = headerLines;
    // Covers a mark before the first data line: a text that has one and no header lines gets
    // dataStart 3.
    if (text.substr(dataStart).starts_with(ByteOrderMark))
        layout.dataStart += ByteOrderMark.size();
    return HeaderResult::Ok;
}

// Works from the weakest source to the strongest: names, then the '#deck column:' line, then the
// user's choice, each overwriting the one before. What is still missing for A and B is filled from
// free columns. Both always end up set, and on different columns.
ImportColumns ResolveColumns(const ImportLayout& layout, const ColumnHints& hints) {
    ImportColumns columns;
    // The defaults of ImportColumns are 0 and 1; -1 marks a side as still to be found.
    columns.a = -1;
    columns.b = -1;
    std::vector<int32_t> meta;
    std::vector<int32_t> aside; // readings, notes, numbers: A or B only when nothing else is left
    std::vector<int32_t> languages; // a language's column is a side before an unknown one
    auto addMeta = [&](int32_t column) {
        if (column >= 0)
            meta.push_back(column);
    };
    // The first column with a role gets it. A second one is not recorded, so it stays free: with
    // "Word,Sentence" A is 0, and the fill below makes 1 the other side.
    for (size_t i = 0; i < hints.names.size(); ++i) {
        int32_t index = int32_t(i);
        switch (RoleOfName(hints.names[i])) {
        case ColumnRole::A:
            if (columns.a < 0)
                columns.a = index;
            break;
        case ColumnRole::B:
            if (columns.b < 0)
                columns.b = index;
            break;
        case ColumnRole::Lesson:
            if (columns.lesson < 0)
                columns.lesson = index;
            break;
        case ColumnRole::Score:
            if (columns.score < 0)
                columns.score = index;
            break;
        case ColumnRole::Left:
            meta.push_back(index);
            break;
        case ColumnRole::Aside:
            aside.push_back(index);
            break;
        case ColumnRole::Language:
            languages.push_back(index);
            break;
        case ColumnRole::Other:
            break;
        }
    }
    if (layout.deckColumn >= 0)
        columns.lesson = layout.deckColumn;
    if (hints.lesson >= 0)
        columns.lesson = hints.lesson;
    addMeta(layout.guidColumn);
    addMeta(layout.notetypeColumn);
    addMeta(layout.tagsColumn);
    // Added only once the lesson is final, so a column that lost that role to a stronger source
    // can still become a side.
    addMeta(columns.lesson);
    addMeta(columns.score);
    // The user's column may be the one a name gave to the other side. With "Front,Back" and the
    // user's A at 1, both are 1 for a moment; B is then cleared and filled with 0.
    if (hints.a >= 0)
        columns.a = hints.a;
    if (hints.b >= 0)
        columns.b = hints.b;
    // A column named for a role the user gave elsewhere is free again.
    if (columns.a == columns.b)
        (hints.a >= 0 ? columns.b : columns.a) = -1;
    // numbersToo lifts only the test for numbers and asides; meta columns and sides already chosen
    // are never free. Columns past the known width are free.
    auto isFree = [&](int32_t column, bool numbersToo) {
        for (int32_t taken : meta)
            if (taken == column)
                return false;
        if (!numbersToo &&
            ((size_t(column) < hints.numeric.size() && hints.numeric[size_t(column)]) ||
             std::find(aside.begin(), aside.end(), column) != aside.end()))
            return false;
        return column != columns.a && column != columns.b;
    };
    // Numbers alone (a rank, an id) and readings or notes are no side of a card, unless
    // nothing else is left.
    size_t width = std::max(hints.names.size(), hints.numeric.size());
    int32_t freeTexts = 0;
    for (size_t column = 0; column < width; ++column)
        freeTexts += isFree(int32_t(column), false);
    // Decided before any side is filled. With numeric columns {true, false, false} and no names,
    // two text columns cover two missing sides, so A is 1 and B is 2. With {true, false} one is
    // too few, so numbers are allowed and A is 0, B is 1.
    int32_t missing = (columns.a < 0) + (columns.b < 0);
    bool numbersToo = freeTexts < missing;
    // Runs before the general fill so that in "Topic,German,French" the sides are 1 and 2, though
    // column 0 is free as well.
    for (int32_t column : languages) {
        if (columns.a >= 0 && columns.b >= 0)
            break;
        if (isFree(column, false))
            (columns.a < 0 ? columns.a : columns.b) = column;
    }
    // Needs no upper bound, because columns past the known width are free. For the same reason a
    // side can lie beyond the data: a single text column gives A 0 and B 1.
    for (int32_t column = 0; columns.a < 0 || columns.b < 0; ++column) {
        if (!isFree(column, numbersToo))
            continue;
        (columns.a < 0 ? columns.a : columns.b) = column;
    }
    return columns;
}
