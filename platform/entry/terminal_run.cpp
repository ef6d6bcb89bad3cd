#include "platform/entry/terminal_run.h"

#include "platform/core/window_system.h"
#include "platform/device/device.h"
#include "platform/frontends/terminal/cell_text.h"
#include "platform/frontends/terminal/terminal_guard.h"
#include "platform/frontends/terminal/terminal_on_demand.h"
#include "platform/frontends/terminal/terminal_type.h"
#include "platform/render/hidden_chars.h"
#include "platform/system/exit_report.h"
#include "platform/system/runtime_folder.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

namespace {

// A reported line as it may reach the terminal: controls and format characters (from a file
// name, say) become the replacement character.
std::string Printable(std::string_view line) {
    std::string shown;
    while (!line.empty()) {
        char32_t ch = 0xFFFD;
        size_t used = DecodeUtf8(line, ch);
        if (used == 0) {
            used = line.size();
            ch = 0xFFFD;
        }
        AppendUtf8(shown, IsControlOrInvalid(ch) ? char32_t{0xFFFD} : ch);
        line.remove_prefix(used);
    }
    return shown;
}

} // namespace

int RunOnTerminal(ProgramRun run) {
    const char* termVariable = std::getenv("TERM");
    const std::string term = termVariable != nullptr ? termVariable : "";
    const TerminalTypeFit fit = CheckTerminalType(term);
    if (fit != TerminalTypeFit::Usable) {
        std::fprintf(stderr, "varnok: %s\n", TerminalTypeRefusal(term, fit).c_str());
        return 2;
    }
    std::string folder;
    if (!FindRuntimeFolder(folder)) {
        std::fprintf(stderr, "varnok: no private folder for the lock that keeps a second copy "
                             "from running (the runtime folder and the home folder cannot be "
                             "used)\n");
        return 2;
    }

    TerminalOnDemand terminal;
    bool handedOver = false;
    int status = 2;
    {
        Device windows(&terminal);
        run.watch = [&terminal](int fd) { terminal.WatchDescriptor(fd); };
        run.askedRunningCopy = [&handedOver] { handedOver = true; };
        status = RunProgram(windows, run);
    }
    if (!terminal.Opened()) {
        if (handedOver) {
            std::fprintf(stderr, "Varnok is already running for this user\n");
            return 1;
        }
        if (!terminal.Error().empty()) {
            std::fprintf(stderr, "varnok: %s\n", terminal.Error().c_str());
            return 2;
        }
    }
    terminal.Close(); // the terminal as it was, before anything is said on it
    for (const std::string& line : TakeExitReport())
        std::fprintf(stderr, "varnok: %s\n", Printable(line).c_str());
    if (status == 0)
        TerminalGuard::EndBySignal(TerminalGuard::EndSignal());
    return status;
}

} // namespace platform
