// The process entry: takes over the terminal, starts the window system on it and runs the
// program's entry routine there (platform/shell/program_run.h).

#include "platform/core/window_system.h"
#include "platform/entry/command_line.h"
#include "platform/entry/program_entry.h"
#include "platform/frontends/terminal/terminal_frontend.h"
#include "platform/shell/program_run.h"

#include <cstdio>
#include <string>
#include <unistd.h>

int main(int argc, char** argv) {
    const platform::CommandLine command = platform::ParseCommandLine(argc, argv);
    if (const int status = platform::AnswerCommandLine(command, stdout, stderr); status >= 0)
        return status;
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        std::fprintf(stderr, "varnok: standard input and output must be a terminal.\n");
        return 2;
    }
    std::string error;
    std::unique_ptr<platform::TerminalFrontend> terminal = platform::TerminalFrontend::Open(error);
    if (!terminal) {
        std::fprintf(stderr, "varnok: %s\n", error.c_str());
        return 2;
    }
    int status = 2;
    {
        platform::WindowSystem windows(terminal.get());
        platform::ProgramRun run;
        run.entry = WinMain;
        run.module = ProgramInstance();
        run.commandLine = platform::CourseCommandLine(command);
        run.watch = [&terminal](int fd) { terminal->WatchDescriptor(fd); };
        status = platform::RunProgram(windows, run);
    }
    return status; // the terminal is restored as the front end goes
}
