#pragma once
// The '#key:value' lines at the start of text for `vkc import` (the common flashcard text
// headers): which separator splits the fields, whether they hold HTML, and which column holds
// what.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

// What becomes of an entry whose A and B (or, to update, whose A) a lesson already holds.
enum class DuplicateRule { Skip, Add, Update };

struct ImportLayout {
    char separator = 0; // from '#separator:'; 0 when not given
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

// The separator a name stands for: Tab, Comma, Semicolon, Space, Pipe, Colon (any case), or a
// single character that is none of '"', CR and LF. 0 when it stands for none.
char SeparatorFromName(std::string_view name);

// Reads the header lines at the start of text into layout: every line that starts with '#'
// (a byte order mark before it is ignored), and blank lines among them. Lines with a known key
// are read; any other '#' line is a comment. The first other line starts the data; a byte
// order mark at its start is left out. On a bad value, error names the line and the problem.
HeaderResult ParseImportHeader(std::string_view text, ImportLayout& layout, std::string& error);

// Which columns hold A, B, the lesson and the score, once separator splits the fields. pickA and
// pickB (zero-based, -1 for none) are the user's choice and come first; then the '#columns:'
// names (A or Front, B or Back, Lesson or Deck, Score); else A and B are the first two columns
// that hold no GUID, note type, deck, tags or score. A '#deck column:' line names the lesson
// column even where the names say otherwise.
ImportColumns ResolveColumns(const ImportLayout& layout, char separator, int32_t pickA,
                             int32_t pickB);
