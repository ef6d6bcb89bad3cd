/*
 * Guesses from the first records whether the top one names the columns, and finds the columns of
 * numbers. LooksLikeHeaderRow first refuses a row with a cell that cannot be a name, then adds up
 * votes from the names themselves and from how each differs from the cells below it.
 * NumericColumns is a separate pass that can start below a header row; its result has the form
 * ResolveColumns takes as a hint.
 */
#include "tools/vkc/import_header_row.h"

#include <algorithm>
#include <charconv>

#include "tools/vkc/import_header.h"

namespace {

// Also cuts a carriage return at the end, so one left on a row's last cell does not count as
// content.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t'))
        text.remove_prefix(1);
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r'))
        text.remove_suffix(1);
    return text;
}

// Takes one sign and one '.' or ',' besides the digits: "-3,5" is a number, "1,234.5" and "." are
// not.
bool IsNumber(std::string_view text) {
    text = Trim(text);
    if (!text.empty() && (text.front() == '+' || text.front() == '-'))
        text.remove_prefix(1);
    if (text.empty())
        return false;
    bool digits = false;
    bool point = false;
    for (char c : text)
        if (c >= '0' && c <= '9')
            digits = true;
        else if ((c == '.' || c == ',') && !point)
            point = true;
        else
            return false;
    return digits;
}

// ASCII letters only, at least one, with spaces, '_', '-' or '.' between: "Größe" is none.
bool IsLatinWord(std::string_view text) {
    bool letters = false;
    for (char c : text) {
        bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
        letters |= letter;
        if (!letter && c != ' ' && c != '_' && c != '-' && c != '.')
            return false;
    }
    return letters;
}

bool HasLatinLetter(std::string_view text) {
    for (char c : text)
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'))
            return true;
    return false;
}

// Characters, not bytes: lengths are compared across scripts.
size_t Length(std::string_view text) {
    // UTF-8 continuation bytes (10xxxxxx) are not counted, so "für" has length 3 in four bytes.
    size_t n = 0;
    for (char c : text)
        n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// A column's name: short, a few words, without the punctuation of a sentence or a list.
bool IsNameLike(std::string_view name) {
    if (Length(name) > 32 || std::count(name.begin(), name.end(), ' ') > 3)
        return false;
    return name.find_first_of(",;|!?\"()[]{}=<>") == std::string_view::npos;
}

} // namespace

bool LooksLikeHeaderRow(const Rows& rows) {
    // Cells of one length say little in a few rows.
    constexpr size_t MinRowsForLengths = 5;
    if (rows.size() < 2 || rows[0].size() < 2)
        return false;
    const std::vector<std::string>& head = rows[0];
    std::vector<std::string> seen;
    for (const std::string& cell : head) {
        std::string_view name = Trim(cell);
        if (name.empty() || IsNumber(name) || !IsNameLike(name))
            return false;
        // Compared in lower case, so "Word" beside "word" is a repeat and rules the row out.
        std::string lower = AsciiLower(name);
        if (std::find(seen.begin(), seen.end(), lower) != seen.end())
            return false;
        seen.push_back(lower);
    }
    // A single letter is more often a word of a list than a column's name, and a row that
    // names two fronts or two backs ("word,Wort") is a word pair.
    auto known = [](std::string_view name) {
        return name.size() > 1 ? RoleOfName(name) : ColumnRole::Other;
    };
    int fronts = 0, backs = 0;
    for (const std::string& cell : head) {
        fronts += known(Trim(cell)) == ColumnRole::A;
        backs += known(Trim(cell)) == ColumnRole::B;
    }
    const bool namesCount = fronts < 2 && backs < 2;
    int votes = 0;
    int knownNames = 0;
    for (size_t column = 0; column < head.size(); ++column) {
        std::string_view name = Trim(head[column]);
        if (namesCount && known(name) != ColumnRole::Other) {
            // Two votes, so that a known name still gains one where words stand over words:
            // "Front,Back" over English text ends at 2.
            votes += 2;
            ++knownNames;
        }
        bool numbers = true, oneLength = true, latin = false, cells = false, repeated = false;
        size_t length = 0;
        for (size_t row = 1; row < rows.size(); ++row) {
            if (column >= rows[row].size())
                continue;
            std::string_view cell = Trim(rows[row][column]);
            if (cell.empty())
                continue;
            // The first cell that is not empty sets the length the others are compared with.
            if (!cells)
                length = Length(cell);
            numbers &= IsNumber(cell);
            oneLength &= Length(cell) == length;
            latin |= HasLatinLetter(cell);
            repeated |= AsciiLower(cell) == AsciiLower(name);
            cells = true;
        }
        if (!cells)
            continue;
        // The cells give a column one vote at most, and the first test that fits decides. The row
        // count includes the candidate, so lengths matter from five records below it.
        if (repeated)
            votes -= 1;
        else if (numbers)
            votes += 1;
        else if (oneLength && rows.size() > MinRowsForLengths && Length(name) != length)
            votes += 1;
        else if (!latin && IsLatinWord(name))
            votes += 1;
        else if (latin && HasLatinLetter(name))
            votes -= 1; // words over words: as like the rest of the column as any line
    }
    // Two known names outweigh as many word columns beside them ("Wort,Artikel,Plural,Englisch").
    return votes > 0 || (votes == 0 && knownNames >= 2);
}

std::vector<bool> NumericColumns(const Rows& rows, size_t from) {
    std::vector<bool> numeric;
    std::vector<bool> seen;
    for (size_t row = from; row < rows.size(); ++row) {
        // A column first met in a later, longer row starts as numeric; the rows without it do not
        // count against it.
        if (rows[row].size() > numeric.size()) {
            numeric.resize(rows[row].size(), true);
            seen.resize(rows[row].size(), false);
        }
        for (size_t column = 0; column < rows[row].size(); ++column) {
            std::string_view cell = Trim(rows[row][column]);
            if (cell.empty())
                continue;
            seen[column] = true;
            if (!IsNumber(cell))
                numeric[column] = false;
        }
    }
    // An empty column was never contradicted, so seen is needed to clear it: {"1", "a"} and {"2",
    // "", ""} give true, false, false.
    for (size_t column = 0; column < numeric.size(); ++column)
        numeric[column] = numeric[column] && seen[column];
    return numeric;
}
