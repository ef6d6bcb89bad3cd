/*
 * Turns the import arguments of a command line into an ImportOptions, one option per call, and
 * holds the help text that tells the user the rules. TakeImportOption reads the two header
 * switches itself and leaves options with a value to TakeOptionValue, which finds name and value
 * in argv; it then refuses a repeat, checks the value and stores it. Whether an option came before
 * is read from the ImportOptions itself, so one object has to serve all the calls for a command
 * line. Most texts are stored as views into argv, which must outlive the options.
 */
#include "tools/vkc/import_options.h"

#include <charconv>

namespace {

// The literals join into one text, so each line needs its own \n, or two lines run together. The
// limits in it (the first 3 reports of each kind, 4 MiB for an open quote, 21 days for a score of
// 100) are plain words that no constant feeds: whoever changes such a rule in the code changes it
// here by hand. The same goes for skip as the default, which is the value that ImportOptions
// starts with.
constexpr std::string_view ImportHelpText =
    "Usage: vkc import FILE [--lesson NAME] [--separator SEP] [--columns A,B]\n"
    "                       [--header | --no-header] [--lesson-column COLUMN]\n"
    "                       [--encoding NAME|auto] [--duplicates add|skip|update]\n"
    "                       [--fields NAME,NAME] [IN...]\n"
    "\n"
    "Reads word lists, flashcard exports and deck packages from each IN in turn (stdin\n"
    "when none is given, and for -), appends their entries to the course\n"
    "FILE and saves it (the old file is replaced only once the new one is complete). A\n"
    "missing FILE becomes a new course; its first lesson is current.\n"
    "\n"
    "Text: UTF-8 (a byte order mark is ignored), or UTF-16 with its byte order mark. Text\n"
    "that is not UTF-8 is refused as a whole (status 1, nothing written), naming the first\n"
    "such line and the encoding it looks like: read it with --encoding NAME (UTF-16 without\n"
    "its mark too, with the byte order it looks like). Lines end with LF, CR LF or CR\n"
    "alone. Fields are split at the separator; a field that starts with \"\n"
    "runs to the next lone \" and may hold separators and line breaks (\"\" is one \"). A\n"
    "line that starts with # is a comment, and so is an empty line. A line //NAME (or\n"
    "//BOOK/LESSON) starts a lesson of that name for the lines after it.\n"
    "\n"
    "Header lines at the start (the common flashcard text headers; keys in any case):\n"
    "  #separator:S        Tab, Comma, Semicolon, Space, Pipe, Colon, or the characters\n"
    "  #html:true          fields are HTML: a run of spaces and line breaks is one space;\n"
    "                      <br>, <div>, <p> and other blocks and list items make the line\n"
    "                      breaks, items of <ol> are numbered (1. 2. ...), other tags are\n"
    "                      left out, &amp; &lt; &#233; &#xE9; and the common named\n"
    "                      references are decoded (&nbsp; is a space), <img src=\"x.png\">\n"
    "                      becomes [image: x.png] and [sound:x.mp3] [sound: x.mp3]\n"
    "  #columns:NAMES      the columns' names, split at the separator (see Columns)\n"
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
    "and , (quotes respected) the one that splits them into the same number of fields; else\n"
    "a run of one punctuation character (::, /////, --, with the spaces around it where every\n"
    "line has them) or a - or = between spaces, where every line holds it equally often (it\n"
    "beats |, ; or , where they split only some lines steadily). Plain A|B lines (also when\n"
    "no separator is found) are split at the first |: A before it, B all after it. With\n"
    "named columns | splits fields.\n"
    "\n"
    "Column names: a first line that names the columns (cells all distinct, unlike the rest\n"
    "of their column: known names, words over numbers, other lengths; a word over a column of\n"
    "words counts against it, and a line naming two fronts or two backs, as \"word,Wort\", is\n"
    "a word pair) is taken as names, and the summary says so: \"line 1 taken as column\n"
    "names: ...; --no-header imports it\".\n"
    "\n"
    "Columns: A and B are the columns the user names, else the columns whose names say it\n"
    "(A, Front, Question, Word, Term, Expression, ...; B, Back, Answer, Meaning, Definition,\n"
    "Translation, ...), else the first two columns that are no GUID, note type, deck, lesson,\n"
    "tags, score, reading or note column and hold not only numbers, a column named for a\n"
    "language (English, Deutsch, ...) before others. Lesson or Deck names the lesson column,\n"
    "Score the score.\n"
    "\n"
    "Cloze: A holding {{c1::answer}} or {{c1::answer::hint}} gives one entry for each cloze\n"
    "number: A shows that number's deletions as [...] or [hint], B the whole text, then B's.\n"
    "\n"
    "Options:\n"
    "  --lesson NAME       the lesson for lines that name none (before #deck:)\n"
    "  --separator SEP     the separator, as for #separator:, of any length (before the\n"
    "                      header's)\n"
    "  --columns A,B       A and B are these columns: numbers counted from 1, or names\n"
    "  --header            the first line names the columns\n"
    "  --no-header         the first line is data\n"
    "  --lesson-column C   each value of column C (a number counted from 1, or a name) is\n"
    "                      the lesson of its line\n"
    "  --encoding NAME     the text's encoding, any name iconv knows (WINDOWS-1252, GB18030,\n"
    "                      SHIFT_JIS, ...); auto: the one it looks like (said in the summary)\n"
    "  --duplicates RULE   skip (the default): an entry whose A and B equal an entry that\n"
    "                      its lesson held before, or that a line before it in the same\n"
    "                      import gave, is not added again (\"already there\"); update: where\n"
    "                      the lesson holds an entry with the same A (held before, or given\n"
    "                      by a line before it), its B becomes the new B and its score stays;\n"
    "                      an entry with a new A is added; add: every entry is added\n"
    "\n"
    "An entry goes to the lesson its line names, else to the lesson of the category line\n"
    "before it, else to --lesson, else to #deck:, else to the current lesson (\"Lesson1\"\n"
    "when there is none); a missing lesson is added at the end. The score is the Score\n"
    "column's, else 0. A line whose A or B is empty, whose score is no whole number, whose\n"
    "text is too long for a course file, or whose quote is not closed before the end (or\n"
    "within 4 MiB), is skipped and reported with its line number on stderr (the first 3 of\n"
    "each kind; then how many more). stdout gets the summary:\n"
    "  added N, already there N, skipped N   (and updated N with --duplicates update)\n"
    "\n"
    "Exit status: 0 when some line gave an entry (added, updated or already there) and\n"
    "FILE was saved where it changed; 1 when no line gave one (a new FILE is then not made\n"
    "and an old one stays as it was), when the text is not in its encoding, when FILE exists\n"
    "but does not load, or cannot be saved; 2 when FILE cannot be opened or is a link to\n"
    "nothing, or the arguments or the header are wrong. On an error FILE stays as it was. A\n"
    "FILE that Varnok has open is refused (status 1): close it there first; so is one that\n"
    "another vkc import is changing just then: try again when it ends.\n"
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
    "export wrote keeps its scores exactly). Notes without cards, cloze notes whose\n"
    "deletions mask parts of an image, and notes of more than 100 cloze numbers are\n"
    "skipped and counted.\n"
    "A damaged or hostile package (cut short, no collection, a corrupt database, a member\n"
    "far larger than the package, a member name with a folder) is refused with status 1;\n"
    "FILE stays as it was. With several IN, each summary line starts with the IN's name,\n"
    "and an IN that fails stops the rest.\n";

// from_chars takes a minus sign and stops without an error at the first character after the
// number, so the text must be used up and the value at least 1: "3" gives column 2, while "0",
// "-2" and "3x" are refused. A number too large for int32_t, as "3000000000", comes back with an
// error code and is refused too. column is written only on success.
bool ParseColumnNumber(std::string_view digits, int32_t& column) {
    int32_t value = 0;
    auto [ptr, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || ec != std::errc() || ptr != digits.data() + digits.size() || value < 1)
        return false;
    column = value - 1;
    return true;
}

// A column given by number (counted from 1) or by name; a name is what is not a number.
bool ParseColumn(std::string_view text, int32_t& number, std::string_view& name) {
    // An empty name is how ImportOptions says that none was given, so it cannot be let through as
    // a name.
    if (text.empty())
        return false;
    // Digits alone make a number, so "2024" is column 2023 counted from 0 even where a column
    // bears that name, while "-1" and "1st" are names. Digits that make no valid column, as "0",
    // are refused and not tried as a name.
    if (text.find_first_not_of("0123456789") == std::string_view::npos)
        return ParseColumnNumber(text, number);
    // number keeps its -1 here, so after success just one of the two forms is set.
    name = text;
    return true;
}

// The split is at the first comma, so A's name can hold none but B's may: "Word,a,b" gives A
// "Word" and B "a,b". Each side is a number or a name on its own, as in "2,Front". A refusal can
// come after A, or both sides, are stored, so the column fields mean something only when this
// returns true.
bool ParseColumns(std::string_view text, ImportOptions& options) {
    size_t comma = text.find(',');
    if (comma == std::string_view::npos)
        return false;
    if (!ParseColumn(text.substr(0, comma), options.columnA, options.columnNameA) ||
        !ParseColumn(text.substr(comma + 1), options.columnB, options.columnNameB))
        return false;
    // Only forms that are set may be compared, since two columns given by name both have the
    // number -1, and two given by number both have an empty name. "2,2" and "Word,Word" are
    // refused; "2,Word" compares 1 with -1, skips the names and passes. Whether a number and a
    // name mean the same column cannot be told before the header is read.
    return (options.columnA < 0 || options.columnA != options.columnB) &&
           (options.columnNameA.empty() || options.columnNameA != options.columnNameB);
}

} // namespace

// On Yes, i stands at the last argument used, so a caller steps on by one for both ways of writing
// the option. name is set to the entry of names, not to the argument: "--lesson X" and
// "--lesson=X" both give "--lesson", which the caller can compare as a whole.
OptionTaken TakeOptionValue(int argc, char** argv, int& i,
                            std::initializer_list<std::string_view> names, std::string_view& name,
                            std::string_view& value, std::string& problem) {
    std::string_view arg = argv[i];
    for (std::string_view known : names) {
        if (arg == known) {
            // Only the end of the arguments counts as a missing value. Whatever comes next is
            // taken as it stands, so "--lesson --header" gives the lesson name "--header".
            if (i + 1 >= argc) {
                problem = std::string(known) + " needs a value";
                return OptionTaken::Bad;
            }
            name = known;
            value = argv[++i];
            return OptionTaken::Yes;
        }
        // The = right after the name keeps apart names that begin alike: "--lesson-column=3"
        // starts with "--lesson" but has a - at index 8, so the loop goes on to "--lesson-column",
        // whichever stands first in the list. With nothing after the =, the answer is Yes with an
        // empty value, which is left to the caller to judge.
        if (arg.starts_with(known) && arg.size() > known.size() && arg[known.size()] == '=') {
            name = known;
            value = arg.substr(known.size() + 1);
            return OptionTaken::Yes;
        }
    }
    return OptionTaken::No;
}

// The test for a repeat must come before the value is stored, because it looks at the same fields
// that the storing fills. When Bad comes back, i may already stand at the value and options may be
// partly filled, so reading cannot go on from there.
OptionTaken TakeImportOption(int argc, char** argv, int& i, ImportOptions& options,
                             std::string& problem) {
    std::string_view arg = argv[i];
    if (arg == "--header" || arg == "--no-header") {
        // Guess doubles as the mark that neither switch was given, so one test finds both a repeat
        // and a contradiction. Only the bare words match: "--header=x" goes on to TakeOptionValue,
        // which does not list it, and ends as No.
        if (options.headerRow != HeaderRow::Guess) {
            problem = "--header and --no-header are given together or twice";
            return OptionTaken::Bad;
        }
        options.headerRow = arg == "--header" ? HeaderRow::Yes : HeaderRow::No;
        return OptionTaken::Yes;
    }
    std::string_view name;
    std::string_view value;
    OptionTaken taken = TakeOptionValue(argc, argv, i,
                                        {"--lesson", "--separator", "--columns", "--duplicates",
                                         "--encoding", "--lesson-column", "--fields"},
                                        name, value, problem);
    if (taken != OptionTaken::Yes)
        return taken;
    // An option counts as given once its field has left its default. That works because each value
    // that would leave the default in place, such as an empty name, is refused further down. For
    // --columns A is enough, since ParseColumns stores A before B. --duplicates needs a flag of
    // its own: skip is the default and also a value, so "--duplicates skip --duplicates add" would
    // not show in the rule. An option added to the list above needs its own case here, or it is
    // tested as --duplicates.
    bool given = name == "--lesson"      ? !options.lesson.empty()
                 : name == "--separator" ? !options.separator.empty()
                 : name == "--columns"   ? options.columnA >= 0 || !options.columnNameA.empty()
                 : name == "--encoding"  ? !options.encoding.empty()
                 : name == "--fields"    ? !options.fields.empty()
                 : name == "--lesson-column"
                     ? options.lessonColumn >= 0 || !options.lessonColumnName.empty()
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
        // Empty is the answer for a separator that cannot be used, and in options it means not
        // given, so it has to end as an error here and not pass for a choice.
        if (options.separator.empty()) {
            problem = "--separator: unsupported separator \"" + std::string(value) +
                      "\" (use Tab, Comma, Semicolon, Space, Pipe, Colon or the characters, "
                      "without \" and control characters)";
            return OptionTaken::Bad;
        }
    } else if (name == "--columns") {
        if (!ParseColumns(value, options)) {
            problem = "--columns needs two different columns N,M (numbers counted from 1, or "
                      "names of the header row), not \"" +
                      std::string(value) + "\"";
            return OptionTaken::Bad;
        }
    } else if (name == "--lesson-column") {
        // The whole value is one column, so a name may hold commas here, unlike A's name in
        // --columns.
        if (!ParseColumn(value, options.lessonColumn, options.lessonColumnName)) {
            problem = "--lesson-column needs a column number counted from 1 or a column name, "
                      "not \"" +
                      std::string(value) + "\"";
            return OptionTaken::Bad;
        }
    } else if (name == "--encoding") {
        if (value.empty()) {
            problem = "--encoding needs a NAME (auto: the one the text looks like)";
            return OptionTaken::Bad;
        }
        // auto is stored like any other name, and no name is checked for being a known encoding at
        // this point.
        options.encoding = value;
    } else if (name == "--fields") {
        size_t comma = value.find(',');
        // There must be exactly one comma with text on both sides: "Front,Back" has it at 5 of 10
        // characters and passes, while "Front", ",Back", "Front," and "A,B,C" are refused. Only
        // this shape is checked; the pair is stored as one text, and numbers in it are not parsed
        // here.
        if (comma == 0 || comma == std::string_view::npos || comma + 1 == value.size() ||
            value.find(',', comma + 1) != std::string_view::npos) {
            problem = "--fields needs two fields NAME,NAME (names or numbers from 1), not \"" +
                      std::string(value) + "\"";
            return OptionTaken::Bad;
        }
        options.fields = value;
    } else {
        // Only --duplicates can arrive here, as TakeOptionValue says Yes just for the names listed
        // and the others have their branches above. A new option without a branch would have its
        // value read as a duplicate rule.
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

// The view is over string literals, so it stays valid for the whole run, and the text ends with
// its own line break.
std::string_view ImportHelp() {
    return ImportHelpText;
}
