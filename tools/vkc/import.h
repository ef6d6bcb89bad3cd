#pragma once
// `vkc import FILE [OPTIONS]`: appends entries read from word lists and flashcard text exports
// to a course, creating the course when FILE is missing.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string_view>

#include "tools/vkc/import_options.h"
#include "tools/vkc/out_buffer.h"

class Course;

struct ImportRequest {
    std::string_view file;
    ImportOptions options;
    std::FILE* input;                   // the text: stdin
    size_t pieceSize = size_t(1) << 20; // how much of it is read at a time
    // The threads that make the pieces after the first ready: -1 as many as the processor
    // gives an import, 0 none.
    int threads = -1;
};

// Returns the exit status: 0 done (skipped lines are reported on err with their line numbers,
// and the summary "added N, already there N, skipped N" goes to out); 1 no line gave an entry
// (nothing is written), the existing file failed to load or the save failed; 2 the file cannot
// be opened, the header is unusable or the input cannot be read. On 1 and 2 nothing is written.
int RunImport(Course& course, const ImportRequest& request, OutBuffer& out, OutBuffer& err);
