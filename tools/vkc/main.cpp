// vkc: the course tool. Reads and writes course files with the program's own model and file
// code; UTF-8 on the terminal side.

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "model/course.h"
#include "model/string_heap.h"
#include "platform/system/stream_kind.h"
#include "tools/vkc/dump.h"
#include "tools/vkc/export.h"
#include "tools/vkc/export_options.h"
#include "tools/vkc/export_terminal.h"
#include "tools/vkc/import_files.h"
#include "tools/vkc/import_options.h"
#include "tools/vkc/out_buffer.h"
#include "tools/vkc/package_export.h"
#include "tools/vkc/visible_text.h"

#ifndef VARNOK_VERSION
// The build may define this itself. It has to be a string literal, since the --version line is
// joined from it and its neighbours at compile time.
#define VARNOK_VERSION "1.0"
#endif

namespace {

constexpr std::string_view UsageText =
    "Usage: vkc COMMAND [ARGUMENTS]\n"
    "       vkc --help | --version\n"
    "\n"
    "Commands:\n"
    "  dump FILE...                 print what each course FILE holds, one line per item\n"
    "  export FILE [OPTIONS]        write FILE's entries to stdout as tab-separated text,\n"
    "                               or as a deck package (--format apkg, --output F.apkg)\n"
    "  import FILE [OPTIONS] [IN...]\n"
    "                               add entries from text or deck packages (IN, else stdin)\n"
    "                               to FILE (a new course if missing)\n"
    "  help [COMMAND]               show this help, or the help of one command\n";

// The empty line after the usage line must stay: CommandUsage cuts the help there to show the
// usage alone.
constexpr std::string_view DumpHelpText =
    "Usage: vkc dump FILE...\n"
    "\n"
    "Reads FILE as the program does and prints what the course then holds, one line per\n"
    "item: lesson \"NAME\", then entry \"A\" \"B\" SCORE for each of its entries, then\n"
    "current N (the current lesson, -1 for none) and direction N (1: A is asked, 0: B).\n"
    "With several files each dump is headed by a line ==> FILE <==, after an empty line\n"
    "from the second on.\n"
    "Texts are JSON string literals in UTF-8; control characters and the characters that\n"
    "reorder text on a terminal (bidirectional controls, line and paragraph separators, the\n"
    "byte order mark) are written as \\uXXXX escapes.\n"
    "\n"
    "Exit status: 0 when every file loaded; 1 when one failed to load (what was read is\n"
    "still printed, the reason goes to stderr); 2 when one cannot be opened or the arguments\n"
    "are wrong. The other files are dumped all the same.\n";

constexpr std::string_view ExportHelpText =
    "Usage: vkc export FILE [--format text|apkg] [--output OUT]\n"
    "\n"
    "Writes FILE's entries to stdout as tab-separated text that spreadsheets and flashcard\n"
    "tools read: the header lines #separator:tab, #html:false, #columns:Front Back Deck Score\n"
    "(A is the Front field, B the Back field, the lesson the deck) and #deck column:3, then\n"
    "one line per entry in course order with its A, B, lesson and score.\n"
    "A field holding a tab, a line break or a double quote is quoted (\"...\", with \"\" for\n"
    "a quote inside). An entry with an empty side is written too, but import skips such a\n"
    "line. On a terminal, control, bidirectional and format characters in the texts show as\n"
    "escapes (\\x1b, \\u202e; a backslash as \\\\); into a file or a pipe all goes as it is.\n"
    "\n"
    "--output OUT writes to the file OUT instead (replaced only once complete). With\n"
    "--format apkg, or an OUT ending in .apkg, the course becomes a deck package that the\n"
    "common flashcard programs import (the oldest generation, which all their versions\n"
    "read): one note type with the fields Front and Back, one deck per lesson named as the\n"
    "lesson, one note per entry with its texts HTML-escaped and line breaks as <br>, and no\n"
    "media. Those programs take deck names without regard to case, so a lesson named as an\n"
    "earlier one, in any case, has its place added (\"Verbs (3)\"). The score is kept in\n"
    "the card's state (0: new; 50: reviewed; 100: reviewed with an interval of 21 days)\n"
    "and, for any other score, in a tag varnok-score:N, so that `vkc import` of the package\n"
    "gives the same lessons, texts and scores. A database of over 1 MiB is stored in the\n"
    "package uncompressed, a smaller one compressed. A package is not written to a terminal.\n"
    "\n"
    "Exit status: 0 when written; 1 when FILE is not a course file or is cut off, or the\n"
    "package cannot be made or written; 2 when it cannot be opened or the arguments are\n"
    "wrong. On an error nothing is written.\n";

// Also the list of known commands: Run takes an empty result to mean that there is no such
// command. A new command needs its help here, and a branch of its own in Run, whose last branch
// treats whatever is left as import.
std::string_view HelpFor(std::string_view command) {
    if (command == "dump")
        return DumpHelpText;
    if (command == "export")
        return ExportHelpText;
    if (command == "import")
        return ImportHelp();
    if (command == "help")
        return UsageText;
    return {};
}

// Returns the exit status for wrong arguments, so that a caller can report and leave in one
// statement. The text goes to stderr, which keeps it out of a file or pipe that takes stdout.
int Usage(std::string_view given) {
    // The problem quotes the arguments as they were typed.
    const std::string problem = VisibleText(given);
    std::fprintf(stderr, "vkc: %.*s\n%.*s", int(problem.size()), problem.data(),
                 int(UsageText.size()), UsageText.data());
    return 2;
}

// A wrong argument to a command: the command's own usage lines (its help up to the first
// empty line), and where the rest is.
int CommandUsage(std::string_view command, std::string_view given) {
    const std::string problem = VisibleText(given); // quotes the arguments as typed
    std::string_view help = HelpFor(command);
    // The + 1 keeps the first of the two line feeds: for dump the pair is found at 23, and the 24
    // characters taken end with the usage line's own line feed. In a help without an empty line,
    // npos + 1 wraps to 0 and the synopsis is empty.
    std::string_view synopsis = help.substr(0, help.find("\n\n") + 1);
    std::fprintf(stderr, "vkc: %.*s\n%.*sMore: vkc help %.*s\n", int(problem.size()),
                 problem.data(), int(synopsis.size()), synopsis.data(), int(command.size()),
                 command.data());
    return 2;
}

int PrintHelp(std::string_view text) {
    std::fwrite(text.data(), 1, text.size(), stdout);
    return 0;
}

bool IsHelpFlag(std::string_view arg) {
    return arg == "--help" || arg == "-h";
}

// The model lives in the string heap, which must exist before the course does.
struct Model {
    // The course is made in the body, not in a member initializer, because initializers run before
    // StringHeap::Create.
    Model() {
        StringHeap::Create();
        course = std::make_unique<Course>();
    }
    // Members are destroyed only after this body, so without the reset the course would outlive
    // the heap its texts are in.
    ~Model() {
        course.reset();
        StringHeap::Destroy();
    }
    std::unique_ptr<Course> course;
};

// Settles the command first, then its arguments, then runs it, and returns the exit status. Wrong
// arguments are reported before a command's own function is called, so they leave the files as
// they were.
int Run(int argc, char** argv) {
    if (argc < 2)
        return Usage("a command is missing");
    std::string_view command = argv[1];
    if (IsHelpFlag(command))
        return PrintHelp(UsageText);
    // With further arguments this does not match, and --version is then reported as an unknown
    // command.
    if (command == "--version" && argc == 2)
        return PrintHelp("vkc " VARNOK_VERSION "\n");
    if (command == "help") {
        if (argc == 2)
            return PrintHelp(UsageText);
        std::string_view text = HelpFor(argv[2]);
        if (text.empty() || argc > 3) {
            // Both choices become one std::string, which lives until Usage returns, so the view it
            // is given stays valid.
            return Usage(argc > 3 ? "help takes one command"
                                  : "no such command: " + std::string(argv[2]));
        }
        return PrintHelp(text);
    }
    // Checked before the arguments are looked at, so an unknown command followed by --help is
    // still an error and gets no empty help.
    if (HelpFor(command).empty())
        return Usage("no such command: " + std::string(command));

    // The command's own arguments: its FILEs and, for import, its inputs and options in any
    // order.
    std::vector<std::string_view> files;
    ImportOptions options;
    std::vector<std::string_view> inputs;
    ExportChoice exportChoice;
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Arguments are taken in order: help wins over FILEs before it and anything after it, but
        // a bad option before it is reported first.
        if (IsHelpFlag(arg))
            return PrintHelp(HelpFor(command));
        std::string problem;
        OptionTaken taken = command == "import" ? TakeImportOption(argc, argv, i, options, problem)
                            : command == "export"
                                ? TakeExportOption(argc, argv, i, exportChoice, problem)
                                : OptionTaken::No;
        if (taken == OptionTaken::Bad)
            return CommandUsage(command, problem);
        if (taken == OptionTaken::Yes)
            continue;
        // A lone - is no option, since import takes it as stdin among its inputs. A file whose
        // name starts with a dash has to be given with a path, as in ./-name.
        if (arg.starts_with("-") && arg != "-")
            return CommandUsage(command, "unknown option: " + std::string(arg));
        // For import the first plain argument is the course and the later ones are inputs: c a.txt
        // b.txt gives one FILE, c, and two inputs.
        if (!files.empty() && command == "import")
            inputs.push_back(arg);
        else
            files.push_back(arg);
    }
    if (files.empty() || std::ranges::find(files, "") != files.end())
        return CommandUsage(command, std::string(command) + " needs a FILE");
    // Only export can fail here: import puts its further names into inputs, so its files never
    // holds more than one.
    if (files.size() > 1 && command != "dump")
        return CommandUsage(command, std::string(command) + " takes one FILE");
    const std::string_view file = files.front();

    OutBuffer out(stdout);
    OutBuffer err(stderr, 64 << 10);
    // A dump keeps the worst result of its files: 0, 2 and 1 end as 2. The other commands set the
    // status once.
    int status = 0;
    if (command == "dump") {
        for (size_t i = 0; i < files.size(); ++i) {
            if (files.size() > 1) {
                out.Write(i == 0 ? "==> " : "\n==> ");
                WriteVisible(files[i], out);
                out.Write(" <==\n");
            }
            // Prints as it reads: no course in memory.
            status = std::max(status, RunDump(files[i], out, err));
            // A file's complaint shows beside its own dump.
            out.Flush();
            err.Flush();
        }
    } else {
        // Made for the exports too, though only import is handed the course. It lasts to the end
        // of this branch, so the course and its heap are gone before the final flush.
        Model model;
        // The package must be tested before the output file: with the two the other way round, a
        // package with --output would go to RunExportToFile, which is not told the format.
        if (command == "export" && exportChoice.package) {
            // Only a package bound for stdout is refused; with --output it does not matter that
            // stdout is a terminal.
            if (exportChoice.output.empty() && platform::IsTerminal(stdout))
                return CommandUsage(command, "a deck package is not written to a terminal: "
                                             "use --output FILE or a pipe");
            status = RunPackageExport(file, exportChoice.output, out, err);
        } else if (command == "export" && !exportChoice.output.empty()) {
            status = RunExportToFile(file, exportChoice.output, err);
        } else if (command == "export") {
            // Streams as the dump does.
            status = platform::IsTerminal(stdout) ? RunExportToTerminal(file, out, err)
                                                  : RunExport(file, out, err);
        } else {
            // Someone who types the lines must know how to end them.
            const bool readsStdin =
                inputs.empty() || std::ranges::find(inputs, "-") != inputs.end();
            // Written straight to stderr and not through err, whose buffer might hold it back
            // until after the reading it announces.
            if (readsStdin && platform::IsTerminal(stdin))
                std::fputs("vkc: reading lines from the terminal until Ctrl+D\n", stderr);
            status = RunImportFiles(*model.course, file, inputs, options, stdin, out, err);
        }
    }
    // Output still in the buffer can fail as late as here, on a full disk for example. A status of
    // 0 then becomes 1, while an earlier 1 or 2 is kept, as it tells of the first problem.
    if (!out.Flush()) {
        err.Write("vkc: cannot write to stdout\n");
        status = status == 0 ? 1 : status;
    }
    return status;
}

} // namespace

int main(int argc, char** argv) {
    return Run(argc, argv);
}
