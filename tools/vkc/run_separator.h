#pragma once
// A separator of several characters found from the data: "::", "/////", " - " and the like.

#include <string>
#include <string_view>

// The run of two or more of one punctuation character (with a space on each side where every
// line has them) that every data line of sample holds equally often. Comment and category
// lines count for none; a line that may hold cloze markup makes "::" no separator, and "//"
// after ':' is part of an address. Empty when there is none.
std::string DetectRunSeparator(std::string_view sample);
