#pragma once
// The '#key:value' lines at the start of text for `vkc import`: which separator splits the
// fields and which column holds what.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

struct ImportLayout {
    // 0 when no '#separator:' line was given: the lines then follow the bulk-add A|B rule.
    char separator = 0;
    // Zero-based columns; -1 for none.
    int32_t columnA = 0;
    int32_t columnB = 1;
    int32_t columnLesson = -1;
    int32_t columnScore = -1;
    size_t dataStart = 0;    // offset of the first line after the header lines
    int32_t headerLines = 0; // how many lines the header took
};

enum class HeaderResult { Ok, BadSeparator, BadColumn };

// Reads the header lines at the start of text into layout. Known keys: separator (tab, pipe,
// comma, semicolon, by name or as the character), columns (names A, B, Lesson, Score, any case;
// others are ignored), deck column (1-based, the lesson), and html, tags, deck, notetype and the
// tags, notetype and guid columns, which are read and ignored. The first line that is not such a
// header line starts the data. On a bad value, error names the line and the problem.
HeaderResult ParseImportHeader(std::string_view text, ImportLayout& layout, std::string& error);
