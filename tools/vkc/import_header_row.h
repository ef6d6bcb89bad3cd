#pragma once
// Whether the first line of text without '#columns:' names its columns, decided as a careful
// CSV reader does, and which columns hold numbers only.

#include <string>
#include <string_view>
#include <vector>

using Rows = std::vector<std::vector<std::string>>;

// rows: the first records of the data, the candidate first. A header row's cells are all
// there and distinct, no number among them, and unlike the rest of their column: a known
// column name, a word over a column of numbers, over cells of one length, or in Latin letters
// over a column of another script. A word over a column of words counts against it, so one
// known name among words ("level,Niveau") is no header. Needs a record after the candidate.
bool LooksLikeHeaderRow(const Rows& rows);

// For each column of rows from the record at index from on: whether its cells that are not
// empty (one at least) are all numbers.
std::vector<bool> NumericColumns(const Rows& rows, size_t from);
