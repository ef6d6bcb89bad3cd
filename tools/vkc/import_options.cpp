#include "tools/vkc/import_options.h"

#include <charconv>

namespace {

constexpr std::string_view ImportHelpText =
    "Usage: vkc import FILE [--lesson NAME] [--separator SEP] [--columns N,M]\n"
    "                       [--duplicates add|skip|update] [--fields NAME,NAME] [IN...]\n"
    "\n"
    "Reads word lists, flashcard exports and deck packages from each IN in turn (stdin\n"
    "when none is given, and for -), appends their entries to the course\n"
    "FILE and saves it (the old file is replaced only once the new one is complete). A\n"
    "missing FILE becomes a new course; its first lesson is current.\n"
    "\n"
    "Text: UTF-8 (a byte order mark is ignored; an invalid byte becomes U+FFFD); lines end\n"
    "with LF, CR LF or CR alone. Fields are split at the separator; a field that starts with\n"
    "\" runs to the next lone \" and may hold separators and line breaks (\"\" is one \"). A\n"
    "line that starts with # is a comment, and so is an empty line.\n"
    "\n"
    "Header lines at the start (the common flashcard text headers; keys in any case):\n"
    "  #separator:S        Tab, Comma, Semicolon, Space, Pipe, Colon, or the character\n"
    "  #html:true          fields are HTML: <br>, <div>, <p> and list items become line\n"
    "                      breaks, other tags are left out, &amp; &lt; &#233; &#xE9; and\n"
    "                      the common named references are decoded (&nbsp; is a space),\n"
    "                      <img src=\"x.png\"> becomes [image: x.png] and [sound:x.mp3]\n"
    "                      becomes [sound: x.mp3]; cloze markup stays as written\n"
    "  #columns:NAMES      the columns' names, split at the separator: A or Front is A,\n"
    "                      B or Back is B, Lesson or Deck the lesson, Score the score;\n"
    "                      Tags, GUID and Notetype columns are left out\n"
    "  #deck:NAME          the lesson for lines that name none\n"
    "  #deck column:N      column N names the lesson (a deck \"Spanish::Verbs\" becomes the\n"
    "                      lesson \"Spanish::Verbs\")\n"
    "  #guid column:N, #notetype column:N, #tags column:N\n"
    "                      these columns are left out\n"
    "  #if matches:RULE    update ... is --duplicates update, duplicate is add, keep ... is\n"
    "                      skip\n"
    "  #notetype:, #tags:, and any other # line: read and ignored.\n"
    "\n"
    "Without a #separator: line the separator is found from the first lines: of tab, |, ;\n"
    "and , (quotes respected) the one that splits them into the same number of fields.\n"
    "Plain A|B lines (also when no separator is found) are split at the first |: A before\n"
    "it, B all after it. With --columns, or a #columns: or column line, | splits fields.\n"
    "\n"
    "Columns: A and B are the columns named so, else the first two columns that are no\n"
    "GUID, note type, deck, lesson, tags or score column.\n"
    "\n"
    "Options:\n"
    "  --lesson NAME       the lesson for lines that name none (before #deck:)\n"
    "  --separator SEP     the separator, as for #separator: (before the header's)\n"
    "  --columns N,M       A is column N and B column M (counted from 1)\n"
    "  --duplicates RULE   skip (the default): an entry whose A and B equal an entry that\n"
    "                      its lesson held before the import is not added again;\n"
    "                      update: where the lesson holds an entry with the same A, its B\n"
    "                      becomes the new B and its score stays; an entry with a new A is\n"
    "                      added; add: every entry is added\n"
    "\n"
    "An entry goes to the lesson its line names, else to --lesson, else to #deck:, else to\n"
    "the current lesson (\"Lesson1\" when there is none); a missing lesson is added at the\n"
    "end. The score is the Score column's, else 0. A line whose A or B is empty, whose score\n"
    "is no whole number, whose text is too long for a course file, or whose quote is not\n"
    "closed before the end, is skipped and reported with its line number on stderr (the\n"
    "first 3 of each kind; then how many more). stdout gets the summary:\n"
    "  added N, already there N, skipped N   (and updated N with --duplicates update)\n"
    "\n"
    "Exit status: 0 when some line gave an entry (added, updated or already there) and\n"
    "FILE was saved where it changed; 1 when no line gave one (a new FILE is then not made\n"
    "and an old one stays as it was), when FILE exists but does not load, or cannot be\n"
    "saved; 2 when FILE cannot be opened or is a link to nothing, or the arguments or the\n"
    "header are wrong. On an error FILE stays as it was. A FILE that Varnok has open is\n"
    "refused (status 1): close it there first.\n"
    "\n"
    "Deck packages (.apkg, .colpkg; known by their content, a ZIP archive, not by their\n"
    "name), of all three generations: the newest collection the package holds is read, and\n"
    "each deck that holds cards becomes a lesson of the deck's full name (\"Chinese::HSK\n"
    "1::Verbs\"; --lesson does not apply); a note goes to the deck of its first card, a card\n"
    "in a filtered deck to its home deck. One entry per note: A is the question and B the\n"
    "answer of its first card, as its card template shows them ({{FrontSide}} left out of\n"
    "the answer; typing boxes and speech show nothing), made plain text as for #html:true.\n"
    "A cloze note gives one entry per cloze number in its text: A with that deletion as\n"
    "[...] (or [hint]), B the whole text. --fields NAME,NAME (field names or numbers from\n"
    "1) takes A and B from two fields instead. Scores come from the cards: never reviewed\n"
    "0, reviewed 50, reviewed with an interval of 21 days or more 100 (a package that vkc\n"
    "export wrote keeps its scores exactly). Notes without cards are skipped and counted.\n"
    "A damaged or hostile package (cut short, no collection, a corrupt database, a member\n"
    "far larger than the package, a member name with a folder) is refused with status 1;\n"
    "FILE stays as it was. With several IN, each summary line starts with the IN's name,\n"
    "and an IN that fails stops the rest.\n";

bool ParseColumns(std::string_view text, int32_t& a, int32_t& b) {
    size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return false;
    auto number = [](std::string_view digits, int32_t& column) {
        int32_t value = 0;
        auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
        if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() ||
            value < 1)
            return false;
        column = value - 1;
        return true;
    };
    return number(text.substr(0, comma), a) && number(text.substr(comma + 1), b) && a != b;
}

} // namespace

OptionTaken TakeImportOption(int argc, char** argv, int& i, ImportOptions& options,
                             std::string& problem) {
    std::string_view arg = argv[i];
    static constexpr std::string_view OptionNames[] = {"--lesson", "--separator", "--columns",
                                                       "--duplicates", "--fields"};
    std::string_view name;
    std::string_view value;
    for (std::string_view known : OptionNames) {
        if (arg == known) {
            if (i + 1 >= argc) {
                problem = std::string(known) + " needs a value";
                return OptionTaken::Bad;
            }
            name = known;
            value = argv[++i];
        } else if (arg.starts_with(known) && arg.size() > known.size() &&
                   arg[known.size()] == '=') {
            name = known;
            value = arg.substr(known.size() + 1);
        }
    }
    if (name.empty())
        return OptionTaken::No;
    bool given = name == "--lesson"      ? !options.lesson.empty()
                 : name == "--separator" ? options.separator != 0
                 : name == "--columns"   ? options.columnA >= 0
                 : name == "--fields"    ? !options.fields.empty()
                                         : options.hasDuplicateRule;
    if (given) {
        problem = std::string(name) + " is given twice";
        return OptionTaken::Bad;
    }
    if (name == "--lesson") {
        if (value.empty()) {
            problem = "--lesson needs a NAME that is not empty";
            return OptionTaken::Bad;
        }
        options.lesson = value;
    } else if (name == "--separator") {
        options.separator = SeparatorFromName(value);
        if (options.separator == 0) {
            problem = "--separator: unsupported separator \"" + std::string(value) +
                      "\" (use Tab, Comma, Semicolon, Space, Pipe, Colon or one character)";
            return OptionTaken::Bad;
        }
    } else if (name == "--columns") {
        if (!ParseColumns(value, options.columnA, options.columnB)) {
            problem = "--columns needs two different column numbers N,M counted from 1, not \"" +
                      std::string(value) + "\"";
            return OptionTaken::Bad;
        }
    } else if (name == "--fields") {
        size_t comma = value.find(',');
        if (comma == 0 || comma == std::string_view::npos || comma + 1 == value.size() ||
            value.find(',', comma + 1) != std::string_view::npos) {
            problem = "--fields needs two fields NAME,NAME (names or numbers from 1), not \"" +
                      std::string(value) + "\"";
            return OptionTaken::Bad;
        }
        options.fields = value;
    } else {
        if (value == "add") {
            options.duplicates = DuplicateRule::Add;
        } else if (value == "skip") {
            options.duplicates = DuplicateRule::Skip;
        } else if (value == "update") {
            options.duplicates = DuplicateRule::Update;
        } else {
            problem = "--duplicates takes add, skip or update, not \"" + std::string(value) + "\"";
            return OptionTaken::Bad;
        }
        options.hasDuplicateRule = true;
    }
    return OptionTaken::Yes;
}

std::string_view ImportHelp() {
    return ImportHelpText;
}
