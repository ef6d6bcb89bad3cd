#pragma once
// `vkc export FILE`: the course's entries as tab-separated text with a header that names the
// separator and the columns, for spreadsheets and other flashcard tools.

#include <string_view>

#include "tools/vkc/out_buffer.h"

// The header lines, then one line per entry in course order: A, B, the lesson's name and the
// score, separated by tabs (text_export.h). Returns the exit status: 0 written; 1 the file
// failed to load, 2 it cannot be opened (then nothing goes to out and the reason goes to err).
int RunExport(std::string_view file, OutBuffer& out, OutBuffer& err);
