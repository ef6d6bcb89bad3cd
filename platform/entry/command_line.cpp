/*
 * Reads the program's arguments, answers those that end it at once and hands the chosen course on
 * as text. ParseCommandLine only sorts the arguments into an action and touches no file.
 * AnswerCommandLine then prints or checks the file, and its result tells the caller whether to
 * exit. For a run that goes on, CourseCommandLine gives the course's full path.
 */
#include "platform/entry/command_line.h"

#include "platform/system/native_text.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <string_view>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#ifndef VARNOK_VERSION
// The build may define another value, which must be a string literal because it is joined to its
// neighbours when the version is printed.
#define VARNOK_VERSION "1.0"
#endif

namespace platform {
namespace {

// Printed for --help and also after every refused command line, so its exit statuses have to agree
// with AnswerCommandLine.
constexpr char Usage[] =
    "Usage: varnok [--window] [FILE.vkc]\n"
    "       varnok --help | --version\n"
    "\n"
    "A flashcard trainer. On a terminal (at least 80 x 23) it runs in the terminal; with\n"
    "--window, or when started without a terminal on a desktop (DISPLAY or WAYLAND_DISPLAY\n"
    "set), it opens a window of its own. Without FILE it starts on the list of the course\n"
    "files in the current folder and in the folders one level below it; with FILE it opens\n"
    "that course at once, as if it had been chosen from the list. A FILE that does not exist\n"
    "yet starts a new course that is saved under that name (nothing is written before the\n"
    "first save).\n"
    "\n"
    "Options:\n"
    "  --window       open a desktop window instead of using the terminal\n"
    "  -h, --help     show this help and end\n"
    "  --version      show the version and end\n"
    "\n"
    "Exit status: 0 after Exit, --help or --version; 1 when another copy already runs for\n"
    "this user; 2 when the arguments are wrong, FILE cannot be read (or is missing with its\n"
    "folder), no window can be opened for --window, or standard input and output are no\n"
    "terminal and there is no desktop.\n";

bool EndsWithCourseExtension(std::string_view name) {
    constexpr std::string_view extension = ".vkc";
    // The name needs something before the extension: "a.vkc" passes, ".vkc" alone does not.
    if (name.size() <= extension.size())
        return false;
    const std::string_view tail = name.substr(name.size() - extension.size());
    // Any letter case, as the course list matches it.
    for (size_t i = 0; i < extension.size(); ++i) {
        const char c =
            tail[i] >= 'A' && tail[i] <= 'Z' ? static_cast<char>(tail[i] - 'A' + 'a') : tail[i];
        if (c != extension[i])
            return false;
    }
    return true;
}

CommandLine Refuse(std::string problem) {
    CommandLine line;
    line.action = CommandLine::Action::Refuse;
    line.problem = std::move(problem);
    return line;
}

CommandLine Course(std::string_view name) {
    if (!EndsWithCourseExtension(name))
        return Refuse("not a course file (FILE.vkc): '" + std::string(name) + "'");
    CommandLine line;
    line.course = name;
    return line;
}

// Whether the folder that path names a file in exists.
bool FolderExists(const std::string& path) {
    const size_t slash = path.rfind('/');
    // The slash stays in the folder, so "/a.vkc" gives "/" and "x/a.vkc" gives "x/"; a bare
    // "a.vkc" means the current folder.
    const std::string folder = slash == std::string::npos ? "." : path.substr(0, slash + 1);
    struct stat info {};
    return ::stat(folder.c_str(), &info) == 0 && S_ISDIR(info.st_mode);
}

// Why the named course cannot be read; empty when it can, and when it does not exist yet in a
// folder that does: it is then a new course, written at its first save.
std::string Unreadable(const std::string& path) {
    if (!IsExactNative(path))
        return "the file name is not UTF-8";
    // Without O_NONBLOCK, opening a named pipe that has no writer would hang here; this way it
    // opens and is turned down below as not a regular file.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0 && errno == ENOENT && FolderExists(path))
        return std::string();
    if (fd < 0)
        return std::strerror(errno);
    struct stat info {};
    const bool regular = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    ::close(fd);
    return regular ? std::string() : "not a regular file";
}

// Here argc counts the program name, so 2 means a single argument. Help and version are recognised
// only when they stand alone.
CommandLine ParseRest(int argc, const char* const* argv) {
    if (argc <= 1)
        return CommandLine{};
    const std::string_view first = argv[1];
    if (argc == 2) {
        if (first == "--help" || first == "-h")
            return CommandLine{CommandLine::Action::Help, {}, {}};
        if (first == "--version")
            return CommandLine{CommandLine::Action::Version, {}, {}};
        // A lone "-" is not taken for an option; it goes on to Course, which refuses it for
        // lacking the extension.
        if (first.size() > 1 && first[0] == '-')
            return Refuse("unknown option '" + std::string(first) + "'");
        return Course(first);
    }
    // "--" ends the options, for a file whose name starts with a dash.
    if (argc == 3 && first == "--")
        return Course(argv[2]);
    return Refuse("one course file at most");
}

} // namespace

CommandLine ParseCommandLine(int argc, const char* const* argv) {
    // --window may stand anywhere before "--"; the rest is read as without it.
    std::vector<const char*> rest;
    bool window = false;
    for (int i = 0; i < argc; ++i) {
        const std::string_view argument = argv[i];
        // rest[0] is the program name, so a "--" that ends the options can only be rest[1]. In
        // "varnok a.vkc --window" the option is taken out and one argument remains; in "varnok --
        // --window" it is kept and read as a file name.
        if (i > 0 && argument == "--window" &&
            (rest.size() < 2 || std::string_view(rest[1]) != "--")) {
            window = true;
            continue;
        }
        rest.push_back(argv[i]);
    }
    CommandLine line = ParseRest(static_cast<int>(rest.size()), rest.data());
    // Help, version and refusals need no window, so the option is dropped for them.
    line.window = window && line.action == CommandLine::Action::Run;
    return line;
}

// Gives the exit status when the program should end now, or -1 when it should go on and run.
int AnswerCommandLine(const CommandLine& line, std::FILE* out, std::FILE* err) {
    switch (line.action) {
    case CommandLine::Action::Help:
        std::fputs(Usage, out);
        return 0;
    case CommandLine::Action::Version:
        std::fputs("varnok " VARNOK_VERSION "\n", out);
        return 0;
    case CommandLine::Action::Refuse:
        std::fprintf(err, "varnok: %s\n%s", line.problem.c_str(), Usage);
        return 2;
    case CommandLine::Action::Run:
        break;
    }
    if (line.course.empty())
        return -1;
    // The file is tried before anything starts, so a bad name is reported on the error stream with
    // status 2. A new course in an existing folder passes.
    if (const std::string why = Unreadable(line.course); !why.empty()) {
        std::fprintf(err, "varnok: cannot open '%s': %s\n", line.course.c_str(), why.c_str());
        return 2;
    }
    return -1;
}

std::u16string CourseCommandLine(const CommandLine& line) {
    if (line.action != CommandLine::Action::Run || line.course.empty())
        return {};
    std::string path = line.course;
    if (path[0] != '/') {
        // A relative name is joined to the current folder, so the result no longer depends on it.
        // If the folder cannot be read or does not fit the buffer, the name stays relative.
        std::string folder(4096, '\0');
        if (::getcwd(folder.data(), folder.size()) != nullptr) {
            // Cuts the unused zeros off the buffer, which would otherwise end up in the middle of
            // the path.
            folder.resize(std::strlen(folder.c_str()));
            // The root folder already ends in a slash: "/" and "a.vkc" give "/a.vkc", while
            // "/home" gets one added.
            path = folder + (folder.back() == '/' ? "" : "/") + path;
        }
    }
    return TextFromNative(path);
}

} // namespace platform
