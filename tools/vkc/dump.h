#pragma once
// `vkc dump FILE`: what the course holds after reading FILE as the program does.

#include <string_view>

#include "tools/vkc/out_buffer.h"

class Course;

// Prints one line per item: lesson "NAME", then entry "A" "B" SCORE for each of its entries,
// then current N and direction N; texts are JSON literals.
void WriteDump(const Course& course, OutBuffer& out);

// Returns the exit status: 0 loaded, 1 failed to load (what was read is printed and the reason
// goes to err), 2 not opened.
int RunDump(Course& course, std::string_view file, OutBuffer& out, OutBuffer& err);
