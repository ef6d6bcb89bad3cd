#pragma once
// The '#key:value' lines at the start of text for `vkc import` (the common flashcard text
// headers): which separator splits the fields, whether they hold HTML, and which column holds
// what.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The text with its ASCII letters in lower case: names in headers are matched in any case.
std::string AsciiLower(std::string_view text);

// What becomes of an entry whose A and B (or, to update, whose A) a lesson already holds.
enum class DuplicateRule { Skip, Add, Update };

struct ImportLayout {
    std::string separator; // from '#separator:'; empty when not given
    bool html = false;
    bool hasColumnNames = false;
    std::string columnNames; // the '#columns:' value, split once the separator is known
    std::string deck;        // '#deck:': the lesson for lines that name none
    // Zero-based columns named by '#... column:' lines; -1 for none.
    int32_t guidColumn = -1;
    int32_t notetypeColumn = -1;
    int32_t deckColumn = -1;
    int32_t tagsColumn = -1;
    bool hasMatchRule = false; // '#if matches:'
    DuplicateRule matchRule = DuplicateRule::Skip;
    size_t dataStart = 0;     // offset of the first line after the header lines
    int32_t headerLines = 0;  // how many lines the header took
    bool reachedData = false; // a line after the header was seen (else more may follow)
};

// Zero-based columns of the fields an entry is made of; -1 for none.
struct ImportColumns {
    int32_t a = 0;
    int32_t b = 1;
    int32_t lesson = -1;
    int32_t score = -1;
};

enum class HeaderResult { Ok, BadSeparator, BadColumn };

// The separator a name stands for: Tab, Comma, Semicolon, Space, Pipe, Colon (any case), or the
// characters themselves (any number, none of them '"', CR, LF or NUL). Empty when it stands
// for none.
std::string SeparatorFromName(std::string_view name);

// What a column's name says it holds: front/back, question/answer, word/meaning, term/
// definition, expression/meaning and the like name A and B; Aside: a reading, a note, a number
// (A or B only when no other column is left); Left: tags, GUID, note type (never A or B);
// Language: a language's name (any side). Other: an unknown name.
enum class ColumnRole { Other, A, B, Lesson, Score, Aside, Left, Language };
ColumnRole RoleOfName(std::string_view name);

// Splits the '#columns:' value at the separator; a name in quotes loses them.
std::vector<std::string> SplitColumnNames(std::string_view names, std::string_view separator);

// Reads the header lines at the start of text into layout: every line that starts with '#'
// (a byte order mark before it is ignored), and blank lines among them. Lines with a known key
// are read; any other '#' line is a comment. The first other line starts the data; a byte
// order mark at its start is left out. On a bad value, error names the line and the problem.
HeaderResult ParseImportHeader(std::string_view text, ImportLayout& layout, std::string& error);

// What the user and the data say about the columns, besides the header lines.
struct ColumnHints {
    std::vector<std::string> names; // from '#columns:' or a header row; empty when none
    std::vector<bool> numeric;      // columns that hold numbers only
    int32_t a = -1;                 // the user's columns, zero-based; -1 for none
    int32_t b = -1;
    int32_t lesson = -1;
};

// Which columns hold A, B, the lesson and the score. The user's choice comes first; then what
// the names say (RoleOfName); else A and B are the first two columns that hold no GUID, note
// type, deck, tags, lesson or score, nor numbers only (where two others are left). A
// '#deck column:' line names the lesson column even where the names say otherwise.
ImportColumns ResolveColumns(const ImportLayout& layout, const ColumnHints& hints);

// The zero-based column of names called name (any case); -1 when none is.
int32_t ColumnNamed(const std::vector<std::string>& names, std::string_view name);
