// Deck packages against text: importing a package of 50,000 notes against importing the same
// entries as text (once as vkc wrote it, once with its note type renamed so that the notes go
// through the card templates, as another program's would), and exporting a course of 100,000
// entries as a package against exporting it as text. Each run is a process of its own, timed by the
// wall clock from start to exit; the counter "x_median" is how many times longer the package took
// (the target is at most 3).

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <zip.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "bench/bench_files.h"

extern char** environ;

namespace {

// Runs vkc with args, stdin from input and stdout to output; the wall time, or -1 on failure.
double RunVkc(const std::vector<std::string>& args, const std::string& input = "/dev/null",
              const std::string& output = "/dev/null") {
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, input.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0600);
    std::string tool = std::string(VARNOK_BINARY_DIR) + "/vkc";
    std::vector<std::string> copies(args);
    std::vector<char*> argv{tool.data()};
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    auto start = std::chrono::steady_clock::now();
    pid_t pid = 0;
    double seconds = -1;
    if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0)
            seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    posix_spawn_file_actions_destroy(&actions);
    return seconds;
}

// The package at from written again to to with its note type renamed, so that an import takes
// it for one of another program's and renders its notes through the card templates.
bool RenameNoteType(const std::string& from, const std::string& to) {
    int code = 0;
    zip_t* in = zip_open(from.c_str(), ZIP_RDONLY, &code);
    if (in == nullptr)
        return false;
    zip_stat_t stat;
    zip_stat_init(&stat);
    zip_file_t* member = zip_stat(in, "collection.anki2", 0, &stat) == 0
                             ? zip_fopen(in, "collection.anki2", 0)
                             : nullptr;
    auto* bytes = static_cast<unsigned char*>(sqlite3_malloc64(member != nullptr ? stat.size : 1));
    bool read = member != nullptr && bytes != nullptr &&
                zip_fread(member, bytes, stat.size) == zip_int64_t(stat.size);
    if (member != nullptr)
        zip_fclose(member);
    zip_discard(in);
    sqlite3* db = nullptr;
    if (!read || sqlite3_open(":memory:", &db) != SQLITE_OK ||
        sqlite3_deserialize(db, "main", bytes, sqlite3_int64(stat.size), sqlite3_int64(stat.size),
                            SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_RESIZEABLE) !=
            SQLITE_OK) {
        if (db == nullptr)
            sqlite3_free(bytes);
        sqlite3_close(db);
        return false;
    }
    sqlite3_int64 size = 0;
    unsigned char* changed = nullptr;
    if (sqlite3_exec(db, "UPDATE col SET models = replace(models, 'Varnok Front/Back', 'Basic')",
                     nullptr, nullptr, nullptr) == SQLITE_OK)
        changed = sqlite3_serialize(db, "main", &size, 0);
    sqlite3_close(db);
    zip_t* out =
        changed != nullptr ? zip_open(to.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code) : nullptr;
    bool ok = out != nullptr;
    if (ok) {
        zip_source_t* database = zip_source_buffer(out, changed, zip_uint64_t(size), 0);
        zip_source_t* media = zip_source_buffer(out, "{}", 2, 0);
        ok = database != nullptr && media != nullptr &&
             zip_file_add(out, "collection.anki2", database, 0) >= 0 &&
             zip_file_add(out, "media", media, 0) >= 0 && zip_close(out) == 0;
        if (!ok)
            zip_discard(out);
    }
    sqlite3_free(changed);
    return ok;
}

// A course of entries words in 20 lessons, its text and its package, and that package as if
// another program had written it.
struct Files {
    std::string folder = bench::WorkFolder();
    std::string text, course, package, foreign;
    bool ready = false;

    explicit Files(int entries) {
        std::string stem = folder + "/package-" + std::to_string(entries);
        text = stem + ".tsv";
        course = stem + ".vkc";
        package = stem + ".apkg";
        foreign = stem + "-foreign.apkg";
        std::ofstream out(text, std::ios::binary | std::ios::trunc);
        out << "#separator:tab\n#columns:A\tB\tLesson\tScore\n";
        for (int i = 0; i < entries; ++i) {
            out << "Wort " << i << " das Haus\tслово " << i << " <дом> & ещё\tDeutsch::Teil "
                << i * 20 / entries << '\t' << (i % 3) * 50 << '\n';
        }
        out.close();
        std::remove(course.c_str());
        ready = RunVkc({"import", course, text}) >= 0 &&
                RunVkc({"export", course, "--output", package}) >= 0 &&
                RenameNoteType(package, foreign);
    }
};

const Files& Shared(int entries) {
    static std::map<int, std::unique_ptr<Files>> made;
    std::unique_ptr<Files>& files = made[entries];
    if (!files)
        files = std::make_unique<Files>(entries);
    return *files;
}

// Runs the package's and the text's command in turn, the first alternating, and reports both.
void Pair(benchmark::State& state, const Files& files, const std::vector<std::string>& package,
          const std::vector<std::string>& text, const std::string& removeBefore) {
    if (!files.ready) {
        state.SkipWithError("the benchmark files could not be made");
        return;
    }
    std::vector<double> ratios;
    double packageTotal = 0, textTotal = 0;
    for (auto _ : state) {
        double times[2];
        bool packageFirst = ratios.size() % 2 == 0;
        for (int i = 0; i < 2; ++i) {
            std::remove(removeBefore.c_str());
            times[i] = RunVkc((i == 0) == packageFirst ? package : text);
        }
        double packageTime = packageFirst ? times[0] : times[1];
        double textTime = packageFirst ? times[1] : times[0];
        if (packageTime < 0 || textTime < 0) {
            state.SkipWithError("a process failed");
            return;
        }
        state.SetIterationTime(packageTime);
        ratios.push_back(packageTime / textTime);
        packageTotal += packageTime;
        textTotal += textTime;
    }
    std::sort(ratios.begin(), ratios.end());
    double n = double(ratios.size());
    state.counters["package_ms"] = packageTotal * 1000 / n;
    state.counters["text_ms"] = textTotal * 1000 / n;
    state.counters["x_min"] = ratios.front();
    state.counters["x_median"] = ratios[ratios.size() / 2];
    state.counters["x_max"] = ratios.back();
}

void ImportPackage(benchmark::State& state) {
    const Files& files = Shared(50000);
    std::string target = files.folder + "/imported.vkc";
    Pair(state, files, {"import", target, files.package}, {"import", target, files.text}, target);
}

void ImportForeignPackage(benchmark::State& state) {
    const Files& files = Shared(50000);
    std::string target = files.folder + "/imported.vkc";
    Pair(state, files, {"import", target, files.foreign}, {"import", target, files.text}, target);
}

void ExportPackage(benchmark::State& state) {
    const Files& files = Shared(100000);
    Pair(state, files, {"export", files.course, "--format", "apkg"}, {"export", files.course}, "");
}

BENCHMARK(ImportPackage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ImportForeignPackage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ExportPackage)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
