#pragma once
// `vkc export` when its standard output is a terminal: the same text, but nothing in the
// course's texts can act on the terminal (see visible_text.h). Into a file or a pipe the text
// goes as it is.

#include <string_view>

#include "tools/vkc/out_buffer.h"

// As RunExport, the text made visible on its way to out.
int RunExportToTerminal(std::string_view file, OutBuffer& out, OutBuffer& err);
