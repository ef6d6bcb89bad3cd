/*
 * Reads the options of the export one at a time into an ExportChoice, and writes the text export
 * to a named file. TakeExportOption leaves finding the option and its value to TakeOptionValue,
 * then checks and stores them. RunExportToFile gathers the whole text in memory first, so a failed
 * export returns before the target is begun.
 */
#include "tools/vkc/export_options.h"

#include "platform/system/atomic_file.h"
#include "platform/system/utf.h"
#include "tools/vkc/export.h"
#include "tools/vkc/visible_text.h"

namespace {

bool EndsWithApkg(std::string_view name) {
    // A shorter name would make the unsigned size() - 5 below wrap around.
    if (name.size() < 5)
        return false;
    std::string_view tail = name.substr(name.size() - 5);
    for (size_t i = 0; i < 5; ++i) {
        char c = tail[i] >= 'A' && tail[i] <= 'Z' ? char(tail[i] + 32) : tail[i];
        if (c != ".apkg"[i])
            return false;
    }
    return true;
}

} // namespace

OptionTaken TakeExportOption(int argc, char** argv, int& i, ExportChoice& choice,
                             std::string& problem) {
    std::string_view name;
    std::string_view value;
    OptionTaken taken =
        TakeOptionValue(argc, argv, i, {"--format", "--output"}, name, value, problem);
    if (taken != OptionTaken::Yes)
        return taken;
    if (name == "--format") {
        if (choice.formatGiven) {
            problem = "--format is given twice";
            return OptionTaken::Bad;
        }
        if (value != "apkg" && value != "text") {
            problem = "--format takes text or apkg, not \"" + std::string(value) + "\"";
            return OptionTaken::Bad;
        }
        choice.formatGiven = true;
        choice.package = value == "apkg";
        return OptionTaken::Yes;
    }
    // An empty output stands for "not given", so an empty value has to be refused.
    if (!choice.output.empty() || value.empty()) {
        problem = value.empty() ? "--output needs a FILE" : "--output is given twice";
        return OptionTaken::Bad;
    }
    choice.output = value;
    // The name decides only while no format is given; in "--output d.apkg --format text" the later
    // option sets package back to false.
    if (!choice.formatGiven && EndsWithApkg(value))
        choice.package = true;
    return OptionTaken::Yes;
}

int RunExportToFile(std::string_view file, std::string_view output, OutBuffer& err) {
    OutBuffer text(nullptr);
    int status = RunExport(file, text, err);
    if (status != 0)
        return status;
    std::u16string path = platform::ToUtf16(output);
    platform::AtomicFile target;
    std::string_view bytes = text.Pending();
    // Commit is reached only once Begin and the write have succeeded.
    if (!target.Begin(path.c_str()) ||
        !platform::WriteFile(target.Handle(), bytes.data(), bytes.size()) || !target.Commit()) {
        err.Write("vkc: ");
        WriteVisible(output, err);
        err.Write(": cannot be written; nothing exported\n");
        return 1;
    }
    return 0;
}
