#pragma once
// The options of `vkc export`: the format (text or a deck package) and the file it goes to.

#include <string>
#include <string_view>

#include "tools/vkc/import_options.h"
#include "tools/vkc/out_buffer.h"

class Course;

struct ExportChoice {
    bool package = false; // --format apkg, or an --output name ending in .apkg
    bool formatGiven = false;
    std::string_view output; // --output FILE; empty for stdout
};

// Reads the export option at argv[i] and its value, as TakeImportOption does.
OptionTaken TakeExportOption(int argc, char** argv, int& i, ExportChoice& choice,
                             std::string& problem);

// The text export into the file output, replaced only once complete; the exit status as for
// RunExport.
int RunExportToFile(std::string_view file, std::string_view output, OutBuffer& err);
