#pragma once
// `vkc import COURSE FILE` for a deck package: its entries, read whole first so that a damaged
// package changes nothing, added to the course as a text import adds them (duplicates by the
// same rule, each deck a lesson).

#include <string>
#include <string_view>

#include "tools/vkc/import_options.h"
#include "tools/vkc/out_buffer.h"

class Course;

// package: the path of the package; shown: its name in messages. Returns the exit status: 0
// some note gave an entry (added or already there); 1 the package is damaged or refused, no
// note gave an entry, the course does not load or cannot be saved; 2 the course cannot be
// opened. On 1 and 2 the course file is not made or changed.
int RunPackageImport(Course& course, std::string_view file, const std::string& package,
                     std::string_view shown, const ImportOptions& options, OutBuffer& out,
                     OutBuffer& err);
