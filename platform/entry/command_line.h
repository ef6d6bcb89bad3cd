#pragma once
// What the process is asked to do by its arguments: run (on the course list, or on a course
// named on the command line), print the usage or the version and end, or refuse.

#include <cstdio>
#include <string>

namespace platform {

struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    std::string course;  // Run: the course file to open, as given; empty: the course list
    std::string problem; // Refuse: what is wrong, for the first line of the message
    bool window = false; // --window: in a desktop window, not on the terminal
};

CommandLine ParseCommandLine(int argc, const char* const* argv);

// Answers what ends the process at once: the usage or the version on out (status 0), a refusal
// with the usage on err (status 2), a named course that cannot be read (status 2). -1 when the
// program is to run.
int AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err);

// The program's command line for the named course: its absolute path; empty for none.
std::u16string CourseCommandLine(const CommandLine& line);

} // namespace platform
