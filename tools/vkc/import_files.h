#pragma once
// `vkc import COURSE [FILE...]`: each FILE (standard input when none is given, or for "-") read
// in turn into the course, as a deck package when it is a ZIP archive and as text otherwise.

#include <cstdio>
#include <string_view>
#include <vector>

#include "tools/vkc/import_options.h"
#include "tools/vkc/out_buffer.h"

class Course;

// Returns the exit status of the first input that fails, else 0. With several inputs each
// summary line starts with the input's name. The inputs after a failed one are not read.
int RunImportFiles(Course& course, std::string_view file,
                   const std::vector<std::string_view>& inputs, const ImportOptions& options,
                   std::FILE* stdinStream, OutBuffer& out, OutBuffer& err);
