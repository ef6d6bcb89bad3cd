// The process entry: runs the program's entry routine on the terminal of standard input and
// output (platform/entry/terminal_run.h) or in a desktop window (platform/entry/window_run.h).

#include "platform/entry/command_line.h"
#include "platform/entry/program_entry.h"
#include "platform/entry/terminal_run.h"
#include "platform/entry/window_run.h"
#include "platform/system/random.h"

#include <cstdio>
#include <cstdlib>
#include <unistd.h>

int main(int argc, char** argv) {
    const platform::CommandLine command = platform::ParseCommandLine(argc, argv);
    if (const int status = platform::AnswerCommandLine(command, stdout, stderr); status >= 0)
        return status;
    const bool inWindow =
        command.window ||
        platform::StartsInWindow(isatty(STDIN_FILENO), isatty(STDOUT_FILENO),
                                 std::getenv("DISPLAY"), std::getenv("WAYLAND_DISPLAY"));
    if (!inWindow && (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO))) {
        std::fprintf(stderr, "varnok: standard input and output must be a terminal.\n");
        return 2;
    }
    // Every run asks in an order of its own.
    platform::SeedRandom(platform::StartupSeed());
    platform::ProgramRun run;
    run.entry = WinMain;
    run.module = ProgramInstance();
    run.commandLine = platform::CourseCommandLine(command);
    return inWindow ? platform::RunInWindow(run) : platform::RunOnTerminal(run);
}
