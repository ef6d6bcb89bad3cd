/*
 * Exports into memory first, then passes the text to out through WriteVisible, whatever the
 * status.
 */
#include "tools/vkc/export_terminal.h"

#include "tools/vkc/export.h"
#include "tools/vkc/visible_text.h"

int RunExportToTerminal(std::string_view file, OutBuffer& out, OutBuffer& err) {
    OutBuffer text(nullptr);
    const int status = RunExport(file, text, err);
    WriteVisible(text.Pending(), out);
    return status;
}
