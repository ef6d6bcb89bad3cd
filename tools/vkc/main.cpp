// vkc: the course tool. Reads and writes course files with the program's own model and file
// code; UTF-8 on the terminal side.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>

#include "model/course.h"
#include "model/string_heap.h"
#include "tools/vkc/dump.h"
#include "tools/vkc/export.h"
#include "tools/vkc/import.h"
#include "tools/vkc/out_buffer.h"

namespace {

constexpr std::string_view kUsage =
    "Usage: vkc COMMAND [ARGUMENTS]\n"
    "\n"
    "Commands:\n"
    "  dump FILE                    print what the course FILE holds, one line per item\n"
    "  export FILE                  write FILE's entries to stdout as tab-separated text\n"
    "  import FILE [--lesson NAME]  add entries from stdin to FILE (a new course if missing)\n"
    "  help [COMMAND]               show this help, or the help of one command\n";

constexpr std::string_view kDumpHelp =
    "Usage: vkc dump FILE\n"
    "\n"
    "Reads FILE as the program does and prints what the course then holds, one line per\n"
    "item: lesson \"NAME\", then entry \"A\" \"B\" SCORE for each of its entries, then\n"
    "current N (the current lesson, -1 for none) and direction N (1: A is asked, 0: B).\n"
    "Texts are JSON string literals in UTF-8; control characters and the characters that\n"
    "reorder text on a terminal (bidirectional controls, line and paragraph separators, the\n"
    "byte order mark) are written as \\uXXXX escapes.\n"
    "\n"
    "Exit status: 0 when the file loaded; 1 when it failed to load (what was read is still\n"
    "printed, the reason goes to stderr); 2 when it cannot be opened or the arguments are\n"
    "wrong.\n";

constexpr std::string_view kExportHelp =
    "Usage: vkc export FILE\n"
    "\n"
    "Writes FILE's entries to stdout as tab-separated text that spreadsheets and flashcard\n"
    "tools read: the header lines #separator:tab, #html:false, #columns:A B Lesson Score and\n"
    "#deck column:3, then one line per entry in course order with its A, B, lesson and score.\n"
    "A field holding a tab, a line break or a double quote is quoted (\"...\", with \"\" for\n"
    "a quote inside). An entry with an empty side is written too, but import skips such a\n"
    "line.\n"
    "\n"
    "Exit status: 0 when written; 1 when FILE is not a course file or is cut off; 2 when it\n"
    "cannot be opened or the arguments are wrong. On an error nothing is written.\n";

constexpr std::string_view kImportHelp =
    "Usage: vkc import FILE [--lesson NAME]\n"
    "\n"
    "Reads text from stdin and appends its entries to the course FILE, then saves it (the old\n"
    "file is replaced only once the new one is complete). Two kinds of text are understood:\n"
    "  - what vkc export writes: header lines #separator: (tab, pipe, comma or semicolon),\n"
    "    #columns: (A, B, Lesson, Score) and #deck column:, then one line per entry, with\n"
    "    quoted fields;\n"
    "  - without a #separator: line, plain A|B lines, split at the first |.\n"
    "Input is UTF-8 (a byte order mark at the start is ignored; an invalid byte becomes\n"
    "U+FFFD); a carriage return before a line feed is dropped.\n"
    "An entry goes to the lesson its line names, else to the lesson NAME, else to the current\n"
    "lesson (to \"Lesson1\" when there is none); a missing lesson is added at the end. The\n"
    "score is taken from the Score column, else 0. A line whose A or B is empty, or whose text\n"
    "is too long for a course file, is skipped and reported with its line number on stderr.\n"
    "A missing FILE becomes a new course that holds the lessons the lines name; the first of\n"
    "them is current. Prints how many entries were added and how many lines skipped.\n"
    "\n"
    "Exit status: 0 when saved; 1 when FILE exists but does not load, or cannot be saved; 2\n"
    "when FILE cannot be opened or the arguments or the header are wrong. On an error FILE\n"
    "stays as it was.\n";

std::string_view HelpFor(std::string_view command) {
    if (command == "dump") {
        return kDumpHelp;
    }
    if (command == "export") {
        return kExportHelp;
    }
    if (command == "import") {
        return kImportHelp;
    }
    if (command == "help") {
        return kUsage;
    }
    return {};
}

int Usage(std::string_view problem) {
    std::fprintf(stderr, "vkc: %.*s\n%.*s", int(problem.size()), problem.data(), int(kUsage.size()),
                 kUsage.data());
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
    Model() {
        StringHeap::Create();
        course = std::make_unique<Course>();
    }
    ~Model() {
        course.reset();
        StringHeap::Destroy();
    }
    std::unique_ptr<Course> course;
};

int Run(int argc, char** argv) {
    if (argc < 2) {
        return Usage("a command is missing");
    }
    std::string_view command = argv[1];
    if (IsHelpFlag(command)) {
        return PrintHelp(kUsage);
    }
    if (command == "help") {
        if (argc == 2) {
            return PrintHelp(kUsage);
        }
        std::string_view text = HelpFor(argv[2]);
        if (text.empty() || argc > 3) {
            return Usage(argc > 3 ? "help takes one command"
                                  : "no such command: " + std::string(argv[2]));
        }
        return PrintHelp(text);
    }
    if (HelpFor(command).empty()) {
        return Usage("no such command: " + std::string(command));
    }

    // The command's own arguments: FILE and, for import, --lesson NAME in any order.
    std::string_view file;
    std::string_view lesson;
    bool haveFile = false;
    bool haveLesson = false;
    for (int i = 2; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (IsHelpFlag(arg)) {
            return PrintHelp(HelpFor(command));
        }
        if (command == "import" && (arg == "--lesson" || arg.starts_with("--lesson="))) {
            if (haveLesson) {
                return Usage("--lesson is given twice");
            }
            if (arg == "--lesson") {
                if (++i >= argc) {
                    return Usage("--lesson needs a NAME");
                }
                lesson = argv[i];
            } else {
                lesson = arg.substr(9);
            }
            if (lesson.empty()) {
                return Usage("--lesson needs a NAME that is not empty");
            }
            haveLesson = true;
        } else if (arg.starts_with("-") && arg != "-") {
            return Usage("unknown option: " + std::string(arg));
        } else if (haveFile) {
            return Usage(std::string(command) + " takes one FILE");
        } else {
            file = arg;
            haveFile = true;
        }
    }
    if (!haveFile || file.empty()) {
        return Usage(std::string(command) + " needs a FILE");
    }

    OutBuffer out(stdout);
    OutBuffer err(stderr, 64 << 10);
    int status;
    if (command == "dump") {
        status = RunDump(file, out, err); // prints as it reads: no course in memory
    } else {
        Model model;
        if (command == "export") {
            status = RunExport(*model.course, file, out, err);
        } else {
            ImportRequest request{file, lesson, stdin};
            status = RunImport(*model.course, request, out, err);
        }
    }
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
