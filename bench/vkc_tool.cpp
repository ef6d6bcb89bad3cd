// The course tool as a user runs it, beside a user keeping the same rows in an SQLite table:
// dump against the sqlite3 shell printing every row, import against its .import of the same
// tab-separated file, and the peak memory of a dump. Each run is a process of its own, timed
// by the wall clock from start to exit, its output going to /dev/null.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <string>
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
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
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

// The generated course as vkc export writes it, the same rows without the header lines, and
// an SQLite database holding them.
struct Files {
    std::string course = bench::CourseFile();
    std::string folder = bench::WorkFolder();
    std::string tsv = folder + "/export.tsv";
    std::string rows = folder + "/rows.tsv";
    std::string bars = folder + "/bars.txt";
    std::string db = folder + "/entries.db";
    std::string empty = folder + "/empty";
    std::string sqlImport = folder + "/import.sql";
    bool ready = false;

    Files() {
        WriteText(empty, "");
        if (!Run({Vkc(), "export", course}, empty, tsv).ok) {
            return;
        }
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
        ready = Run({"sqlite3", db}, sqlImport, "/dev/null").ok;
    }
};

const Files& Shared() {
    static const Files files;
    return files;
}

void Measure(benchmark::State& state, const std::vector<std::string>& args,
             const std::string& input, const std::string& removeBefore = "") {
    if (!Shared().ready) {
        state.SkipWithError("the benchmark files could not be made (is sqlite3 installed?)");
        return;
    }
    int64_t peak = 0;
    double cpu = 0;
    for (auto _ : state) {
        if (!removeBefore.empty()) {
            std::remove(removeBefore.c_str());
        }
        Outcome outcome = Run(args, input, "/dev/null");
        if (!outcome.ok) {
            state.SkipWithError("the process failed");
            return;
        }
        state.SetIterationTime(outcome.seconds);
        peak = std::max(peak, outcome.peakBytes);
        cpu += outcome.cpuSeconds;
    }
    // The machine may be shared: the processor time shows the work apart from waiting.
    state.counters["cpu_ms"] = cpu * 1000 / double(state.iterations());
    state.counters["peak_MiB"] = double(peak) / (1 << 20);
}

void VkcDump(benchmark::State& state) {
    Measure(state, {Vkc(), "dump", Shared().course}, Shared().empty);
}

void Sqlite3Select(benchmark::State& state) {
    Measure(state, {"sqlite3", Shared().db, "SELECT a, b, lesson, score FROM entries;"},
            Shared().empty);
}

void VkcImport(benchmark::State& state) {
    std::string target = Shared().folder + "/imported.vkc";
    Measure(state, {Vkc(), "import", target}, Shared().tsv, target);
}

// The same rows without a header: the separator is found from the data, all go to one lesson.
void VkcImportHeaderless(benchmark::State& state) {
    std::string target = Shared().folder + "/imported-rows.vkc";
    Measure(state, {Vkc(), "import", target}, Shared().rows, target);
}

// A and B of the same rows as A|B lines.
void VkcImportBarLines(benchmark::State& state) {
    std::string target = Shared().folder + "/imported-bars.vkc";
    Measure(state, {Vkc(), "import", target}, Shared().bars, target);
}

void Sqlite3Import(benchmark::State& state) {
    std::string target = Shared().folder + "/imported.db";
    Measure(state, {"sqlite3", target}, Shared().sqlImport, target);
}

// Peak resident memory of a dump against its budget: the file's size, 96 bytes per entry and
// 16 MiB.
void VkcDumpPeakMemory(benchmark::State& state) {
    if (!Shared().ready) {
        state.SkipWithError("the benchmark files could not be made");
        return;
    }
    int64_t peak = 0;
    for (auto _ : state) {
        Outcome outcome = Run({Vkc(), "dump", Shared().course}, Shared().empty, "/dev/null");
        state.SetIterationTime(outcome.seconds);
        peak = std::max(peak, outcome.peakBytes);
    }
    double budget = double(bench::FileSize(Shared().course)) + 96.0 * bench::kEntries + (16 << 20);
    state.counters["file_MiB"] = double(bench::FileSize(Shared().course)) / (1 << 20);
    state.counters["peak_MiB"] = double(peak) / (1 << 20);
    state.counters["budget_MiB"] = budget / (1 << 20);
    state.counters["peak_per_budget"] = double(peak) / budget;
}

BENCHMARK(VkcDump)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Sqlite3Select)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(VkcImport)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(VkcImportHeaderless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(VkcImportBarLines)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(Sqlite3Import)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(VkcDumpPeakMemory)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

BENCHMARK_MAIN();
