/*
 * Hands the export to RunTextExport, with arguments and exit status unchanged.
 */
#include "tools/vkc/export.h"

#include "tools/vkc/text_export.h"

int RunExport(std::string_view file, OutBuffer& out, OutBuffer& err) {
    return RunTextExport(file, out, err);
}
