/*
 * Checks TERM, then wires a terminal front end into the shared run. Nothing is constructed for a
 * refused type, so the refusal goes to an untouched terminal.
 */
#include "platform/entry/terminal_run.h"

#include "platform/entry/frontend_run.h"
#include "platform/frontends/terminal/terminal_on_demand.h"
#include "platform/frontends/terminal/terminal_type.h"

#include <cstdio>
#include <cstdlib>
#include <string>

namespace platform {

int RunOnTerminal(ProgramRun run) {
    const char* termVariable = std::getenv("TERM");
    // An unset TERM is treated like an empty one.
    const std::string term = termVariable != nullptr ? termVariable : "";
    const TerminalTypeFit fit = CheckTerminalType(term);
    if (fit != TerminalTypeFit::Usable) {
        std::fprintf(stderr, "varnok: %s\n", TerminalTypeRefusal(term, fit).c_str());
        return 2;
    }
    // The callbacks hold this object by reference, so it must outlive RunOnFrontend;
    // broughtForward is left empty here.
    TerminalOnDemand terminal;
    RunFrontend front;
    front.frontend = &terminal;
    front.watch = [&terminal](int fd) { terminal.WatchDescriptor(fd); };
    front.opened = [&terminal] { return terminal.Opened(); };
    front.error = [&terminal] { return terminal.Error(); };
    front.close = [&terminal] { terminal.Close(); };
    return RunOnFrontend(front, std::move(run));
}

} // namespace platform
