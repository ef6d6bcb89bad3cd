#pragma once
// The text form of `vkc export`, streamed: each entry's line is written as the records are
// read, run by run (split says how), so no course is kept in memory however large the file.

#include <string_view>

#include "tools/vkc/out_buffer.h"
#include "tools/vkc/record_runs.h"

// The header lines, then one line per entry in course order: A, B, the lesson's name and the
// score, separated by tabs, each field as WriteField writes it. Returns the exit status: 0
// written; 1 the file failed to load, 2 it cannot be opened. A file that does not load writes
// nothing to out: it is read through once before anything is written.
int RunTextExport(std::string_view file, OutBuffer& out, OutBuffer& err,
                  const RunSplit& split = {});
