// The course tool as a user runs it, beside a user keeping the same rows in an SQLite table:
// dump against the sqlite3 shell printing every row, import against its .import of the same
// tab-separated file, on courses of four kinds of letters; beside the floors: dump against cat
// of the file, import against writing the course file, export against dump; and the peak
// memory of a dump. Each run is a process of its own, timed by the wall clock from start to
// exit, its output going to /dev/null.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "bench/bench_files.h"

extern char** environ;

namespace {

struct Outcome {
    bool ok = false;
    double seconds = 0;
    double cpuSeconds = 0; // user and system time of the process
    int64_t peakBytes = 0;
};

// Runs the program (looked up on PATH when it has no slash) without a shell.
Outcome Run(const std::vector<std::string>& args, const std::string& input,
            const std::string& output) {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::vector<std::string> copies(args);
    std::vector<char*> argv;
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    Outcome outcome;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    if (posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        rusage usage{};
        if (wait4(pid, &status, 0, &usage) == pid) {
            outcome.seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
            outcome.peakBytes = int64_t(usage.ru_maxrss) * 1024;
            outcome.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
        }
    }
    posix_spawn_file_actions_destroy(&actions);
    return outcome;
}

std::string Vkc() {
    return std::string(VARNOK_BINARY_DIR) + "/vkc";
}

void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

using bench::Letters;

// A generated course as vkc export writes it, the same rows without the header lines, and an
// SQLite database holding them.
struct Files {
    std::string course;
    std::string folder = bench::WorkFolder();
    std::string tsv, rows, bars, db, sqlImport;
    std::string empty = folder + "/empty";
    bool ready = false;

    explicit Files(Letters letters) : course(bench::CourseFile(letters)) {
        std::string stem = folder + "/" + bench::LettersName(letters);
        tsv = stem + "-export.tsv";
        rows = stem + "-rows.tsv";
        bars = stem + "-bars.txt";
        db = stem + "-entries.db";
        sqlImport = stem + "-import.sql";
        WriteText(empty, "");
        if (!Run({Vkc(), "export", course}, empty, tsv).ok)
            return;
        std::ifstream in(tsv, std::ios::binary);
        std::ofstream out(rows, std::ios::binary | std::ios::trunc);
        std::ofstream barOut(bars, std::ios::binary | std::ios::trunc);
        std::string line;
        while (std::getline(in, line)) {
            if (!line.starts_with("#")) {
                out << line << '\n';
                size_t a = line.find('\t');
                size_t b = line.find('\t', a + 1);
                barOut << line.substr(0, a) << '|' << line.substr(a + 1, b - a - 1) << '\n';
            }
        }
        out.close();
        barOut.close();
        WriteText(sqlImport, "CREATE TABLE entries(a TEXT, b TEXT, lesson TEXT, score INTEGER);\n"
                             ".mode tabs\n.import " +
                                 rows + " entries\n");
        std::remove(db.c_str()); // a kept folder may hold one from an earlier run
        ready = Run({"sqlite3", db}, sqlImport, "/dev/null").ok;
    }
};

const Files& Shared(Letters letters) {
    static std::unique_ptr<Files> files[4];
    std::unique_ptr<Files>& made = files[static_cast<size_t>(letters)];
    if (!made)
        made = std::make_unique<Files>(letters);
    return *made;
}

struct Command {
    std::vector<std::string> args;
    std::string input;
    std::string removeBefore; // a file the command makes anew
};

Outcome RunCommand(const Command& command) {
    if (!command.removeBefore.empty())
        std::remove(command.removeBefore.c_str());
    return Run(command.args, command.input, "/dev/null");
}

// What a pair compares ours with: a peer program (ratios say how many times faster ours was)
// or a floor, the plain least work of the same kind (ratios say how many times its time ours
// took).
enum class Against { Peer, Floor };

// Runs ours and the other in turn, each iteration once each, the one that goes first
// alternating, so that both meet the same phases of a shared machine. The manual time is ours;
// the counters give both means, the ratios of the pairs (lowest, median, highest) and our peak
// resident memory.
void MeasurePair(benchmark::State& state, const Files& files, const std::function<Outcome()>& ours,
                 const std::function<Outcome()>& other, Against against = Against::Peer) {
    if (!files.ready) {
        state.SkipWithError("the benchmark files could not be made (is sqlite3 installed?)");
        return;
    }
    std::vector<double> ratios;
    double oursSeconds = 0, otherSeconds = 0, oursCpu = 0, otherCpu = 0;
    int64_t peak = 0;
    for (auto _ : state) {
        bool oursFirst = ratios.size() % 2 == 0;
        Outcome first = oursFirst ? ours() : other();
        Outcome second = oursFirst ? other() : ours();
        const Outcome& mine = oursFirst ? first : second;
        const Outcome& theirs = oursFirst ? second : first;
        if (!mine.ok || !theirs.ok) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(mine.seconds);
        ratios.push_back(against == Against::Peer ? theirs.seconds / mine.seconds
                                                  : mine.seconds / theirs.seconds);
        oursSeconds += mine.seconds;
        otherSeconds += theirs.seconds;
        oursCpu += mine.cpuSeconds;
        otherCpu += theirs.cpuSeconds;
        peak = std::max(peak, mine.peakBytes);
    }
    std::sort(ratios.begin(), ratios.end());
    double n = double(ratios.size());
    const std::string name = against == Against::Peer ? "peer" : "floor";
    const std::string x = against == Against::Peer ? "x_" : "x_floor_";
    state.counters["ours_ms"] = oursSeconds * 1000 / n;
    state.counters["ours_cpu_ms"] = oursCpu * 1000 / n;
    state.counters[name + "_ms"] = otherSeconds * 1000 / n;
    state.counters[name + "_cpu_ms"] = otherCpu * 1000 / n;
    state.counters[x + "min"] = ratios.front();
    state.counters[x + "median"] = ratios[ratios.size() / 2];
    state.counters[x + "max"] = ratios.back();
    state.counters["peak_MiB"] = double(peak) / (1 << 20);
}

std::function<Outcome()> Runs(Command command) {
    return [command] { return RunCommand(command); };
}

// vkc dump against sqlite3 printing the same rows.
void DumpAgainstSqlite3(benchmark::State& state, Letters letters) {
    const Files& files = Shared(letters);
    MeasurePair(
        state, files, Runs({{Vkc(), "dump", files.course}, files.empty, ""}),
        Runs({{"sqlite3", files.db, "SELECT a, b, lesson, score FROM entries;"}, files.empty, ""}));
}

// vkc dump against its floor: cat of the course file, the bytes read and written once.
void DumpAgainstCat(benchmark::State& state, Letters letters) {
    const Files& files = Shared(letters);
    MeasurePair(state, files, Runs({{Vkc(), "dump", files.course}, files.empty, ""}),
                Runs({{"cat", files.course}, files.empty, ""}), Against::Floor);
}

// vkc export against vkc dump of the same course: both stream the records, so the export may
// take at most a little longer than the dump (and as little memory).
void ExportAgainstDump(benchmark::State& state, Letters letters) {
    const Files& files = Shared(letters);
    MeasurePair(state, files, Runs({{Vkc(), "export", files.course}, files.empty, ""}),
                Runs({{Vkc(), "dump", files.course}, files.empty, ""}), Against::Floor);
}

// What vkc import reads: the exported text, the same rows without a header (the separator found
// from the data), or their A and B as A|B lines.
enum class ImportInput { Exported, Headerless, BarLines };

// vkc import of the text into a new course against sqlite3's .import of the same rows into a
// new database.
void ImportAgainstSqlite3(benchmark::State& state, Letters letters, ImportInput kind) {
    const Files& files = Shared(letters);
    std::string course = files.folder + "/imported.vkc";
    std::string db = files.folder + "/imported.db";
    const std::string& input = kind == ImportInput::Exported     ? files.tsv
                               : kind == ImportInput::Headerless ? files.rows
                                                                 : files.bars;
    MeasurePair(state, files, Runs({{Vkc(), "import", course}, input, course}),
                Runs({{"sqlite3", db}, files.sqlImport, db}));
}

// The floor of writing a course file, in a process of its own: the file's bytes, ready in
// memory, written with one call to a new file, flushed to storage, renamed over the target and
// the folder flushed (what a save does, with nothing to compute).
Outcome WriteFloor(const std::vector<char>& bytes, const std::string& target) {
    Outcome outcome;
    auto start = std::chrono::steady_clock::now();
    pid_t pid = ::fork();
    if (pid == 0) {
        std::string temporary = target + ".tmp";
        int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        bool ok = fd >= 0 && ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
        ok = ok && ::fsync(fd) == 0 && ::close(fd) == 0;
        ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
        std::string folder = target.substr(0, target.rfind('/'));
        int dir = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        ok = ok && dir >= 0 && ::fsync(dir) == 0;
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    rusage usage{};
    if (pid > 0 && wait4(pid, &status, 0, &usage) == pid) {
        outcome.seconds =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        outcome.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
        outcome.cpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                             double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
    }
    return outcome;
}

// vkc import of the exported text into a new course against the floor of writing that course.
void ImportAgainstWriteFloor(benchmark::State& state, Letters letters) {
    const Files& files = Shared(letters);
    std::string course = files.folder + "/imported.vkc";
    std::string floorTarget = files.folder + "/floor.vkc";
    std::vector<char> bytes;
    if (std::ifstream in(files.course, std::ios::binary); in)
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    MeasurePair(
        state, files, Runs({{Vkc(), "import", course}, files.tsv, course}),
        [&] { return WriteFloor(bytes, floorTarget); }, Against::Floor);
}

// The same cards as HTML fields: each text escaped and marked up as a flashcard export writes
// it (a bold front, a back in a block), with the '#html:true' header.
std::string HtmlCards(const Files& files, Letters letters) {
    std::string path = files.folder + "/" + bench::LettersName(letters) + "-cards-html.tsv";
    std::ifstream in(files.rows, std::ios::binary);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << "#separator:tab\n#html:true\n#columns:Front\tBack\tDeck\tScore\n#deck column:3\n";
    auto escaped = [](std::string_view text) {
        std::string html;
        for (char c : text)
            if (c == '&')
                html += "&amp;";
            else if (c == '<')
                html += "&lt;";
            else if (c == '>')
                html += "&gt;";
            else
                html += c;
        return html;
    };
    std::string line;
    while (std::getline(in, line)) {
        size_t a = line.find('\t');
        size_t b = line.find('\t', a + 1);
        if (a == std::string::npos || b == std::string::npos)
            continue;
        out << "<b>" << escaped(line.substr(0, a)) << "</b>\t<div>"
            << escaped(line.substr(a + 1, b - a - 1)) << "</div>" << line.substr(b) << '\n';
    }
    return path;
}

// vkc import of the cards as HTML against vkc import of the same cards as plain text, each
// into a new course; x_* is how many times faster the HTML import was (at least 0.67: at most
// 1.5 times the plain import's time).
void ImportHtmlAgainstPlain(benchmark::State& state, Letters letters) {
    const Files& files = Shared(letters);
    static std::string made[4];
    std::string& html = made[static_cast<size_t>(letters)];
    if (html.empty() && files.ready)
        html = HtmlCards(files, letters);
    std::string htmlCourse = files.folder + "/imported-html.vkc";
    std::string plainCourse = files.folder + "/imported-plain.vkc";
    MeasurePair(state, files, Runs({{Vkc(), "import", htmlCourse}, html, htmlCourse}),
                Runs({{Vkc(), "import", plainCourse}, files.tsv, plainCourse}));
}

// Peak resident memory of a dump against its budget: the file's size, 96 bytes per entry and
// 16 MiB.
void VkcDumpPeakMemory(benchmark::State& state) {
    const Files& files = Shared(Letters::Mixed);
    if (!files.ready) {
        state.SkipWithError("the benchmark files could not be made");
        return;
    }
    int64_t peak = 0;
    for (auto _ : state) {
        Outcome outcome = Run({Vkc(), "dump", files.course}, files.empty, "/dev/null");
        state.SetIterationTime(outcome.seconds);
        peak = std::max(peak, outcome.peakBytes);
    }
    double budget =
        double(bench::FileSize(files.course)) + 96.0 * bench::CourseEntries + (16 << 20);
    state.counters["file_MiB"] = double(bench::FileSize(files.course)) / (1 << 20);
    state.counters["peak_MiB"] = double(peak) / (1 << 20);
    state.counters["budget_MiB"] = budget / (1 << 20);
    state.counters["peak_per_budget"] = double(peak) / budget;
}

constexpr int PairCount = 5;

BENCHMARK_CAPTURE(DumpAgainstSqlite3, mixed, Letters::Mixed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(DumpAgainstSqlite3, de_ru, Letters::GermanRussian)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(DumpAgainstSqlite3, el_ja, Letters::GreekJapanese)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(DumpAgainstSqlite3, de_ru_ja, Letters::GermanRussianJapanese)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(DumpAgainstCat, mixed, Letters::Mixed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(DumpAgainstCat, de_ru_ja, Letters::GermanRussianJapanese)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(ExportAgainstDump, mixed, Letters::Mixed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(ExportAgainstDump, de_ru_ja, Letters::GermanRussianJapanese)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(ImportAgainstSqlite3, mixed, Letters::Mixed, ImportInput::Exported)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(ImportAgainstSqlite3, de_ru, Letters::GermanRussian, ImportInput::Exported)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(ImportAgainstSqlite3, el_ja, Letters::GreekJapanese, ImportInput::Exported)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(ImportAgainstSqlite3, de_ru_ja, Letters::GermanRussianJapanese,
                  ImportInput::Exported)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(ImportAgainstWriteFloor, mixed, Letters::Mixed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(ImportAgainstWriteFloor, de_ru_ja, Letters::GermanRussianJapanese)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(ImportAgainstSqlite3, mixed_headerless, Letters::Mixed, ImportInput::Headerless)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(ImportAgainstSqlite3, mixed_bar_lines, Letters::Mixed, ImportInput::BarLines)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(ImportHtmlAgainstPlain, mixed, Letters::Mixed)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK_CAPTURE(ImportHtmlAgainstPlain, de_ru_ja, Letters::GermanRussianJapanese)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(PairCount);
BENCHMARK(VkcDumpPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
