#pragma once
// `vkc dump FILE`: what the course holds after reading FILE as the program does.

#include <cstdint>
#include <string_view>

#include "tools/vkc/out_buffer.h"
#include "tools/vkc/record_runs.h"

class Course;

// The dump of a course in memory: lesson "NAME", then entry "A" "B" SCORE for each of its
// entries, then current N and direction N; texts are JSON literals.
void WriteDump(const Course& course, OutBuffer& out);

// Prints the same lines while reading the file, run by run (split says how), so that no course
// is kept in memory. Returns the exit status: 0 loaded, 1 failed to load (what was read is
// printed and the reason goes to err), 2 not opened.
int RunDump(std::string_view file, OutBuffer& out, OutBuffer& err, const RunSplit& split = {});
