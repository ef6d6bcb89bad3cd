#pragma once
// `vkc export COURSE --format apkg`: the course as a deck package of the oldest generation,
// which every version of the flashcard programs that read such packages imports. One note type
// with the fields Front and Back, one deck per lesson, one note (and card) per entry.

#include <string_view>

#include "tools/vkc/out_buffer.h"

// Writes the package to output (replaced only once it is complete), or to out when output is
// empty. Returns the exit status: 0 written; 1 the course failed to load or the package cannot
// be made or written; 2 the course cannot be opened. On an error nothing is written.
int RunPackageExport(std::string_view file, std::string_view output, OutBuffer& out,
                     OutBuffer& err);
