// Opening and saving the generated course with the model's file code, each beside a floor: the
// plain best way to do the same input or output.
//
// Opening is measured in a fresh process each time, as the program meets it at start: the
// memory it fills is new to the process. The floor, in a fresh process too, reads the whole file
// into memory (mapped at once) and allocates the same objects from the same allocators (the texts
// from the string heap, the entries from their pool, the lessons), keeping the pointers in
// plain vectors. Saving is compared with writing the same bytes, ready in memory, with one
// write and then the same flush, rename and folder flush the save does.

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <memory>
#include <vector>

#include "bench/bench_files.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/text.h"

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start) {
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Runs work (which returns its own time in seconds, or a negative value on failure) in a fresh
// child process.
template <class Work>
double InFreshProcess(Work work) {
    int fds[2];
    if (::pipe(fds) != 0)
        return -1;
    pid_t child = ::fork();
    if (child == 0) {
        ::close(fds[0]);
        double seconds = work();
        (void)!::write(fds[1], &seconds, sizeof seconds);
        ::_exit(0);
    }
    ::close(fds[1]);
    double seconds = -1;
    if (child < 0 || ::read(fds[0], &seconds, sizeof seconds) != sizeof seconds)
        seconds = -1;
    ::close(fds[0]);
    int status = 0;
    if (child > 0)
        ::waitpid(child, &status, 0);
    return seconds;
}

// Processor time of this process so far (user and system), in seconds.
double ProcessorSeconds() {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9;
}

// Resident memory of this process, in bytes.
double ResidentBytes() {
    long pages = 0, resident = 0;
    std::FILE* statm = std::fopen("/proc/self/statm", "r");
    if (statm == nullptr)
        return 0;
    if (std::fscanf(statm, "%ld %ld", &pages, &resident) != 2)
        resident = 0;
    std::fclose(statm);
    return double(resident) * double(::sysconf(_SC_PAGESIZE));
}

// What the last open by the model cost beside the time, measured in its fresh process and
// passed back through a second pipe: its processor time, the resident memory the read added
// and the UTF-16 bytes of the texts it holds (terminators not counted).
struct OpenCosts {
    double cpuSeconds = 0;
    double residentBytes = 0;
    double textBytes = 0;
};
int cpuPipe = -1;

double TextBytes(const Course& course) {
    size_t units = 0;
    for (int32_t l = 0; l < course.LessonCount(); ++l) {
        const Lesson* lesson = course.LessonAt(l);
        units += TextLength(lesson->name);
        for (int32_t e = 0; e < lesson->EntryCount(); ++e)
            units += TextLength(lesson->EntryAt(e)->textA) + TextLength(lesson->EntryAt(e)->textB);
    }
    return double(units * sizeof(char16_t));
}

double OpenWithModel(const std::string& file) {
    StringHeap::Create();
    Course course;
    std::u16string path = platform::ToUtf16(file);
    const double residentBefore = ResidentBytes();
    double cpuStart = ProcessorSeconds();
    auto start = Clock::now();
    // As the program opens a course: the file's limits checked inside the read.
    bool textsCut = false;
    ReadResult result = course.Read(path.c_str(), &textsCut);
    double seconds = SecondsSince(start);
    OpenCosts costs;
    costs.cpuSeconds = ProcessorSeconds() - cpuStart;
    costs.residentBytes = ResidentBytes() - residentBefore;
    costs.textBytes = TextBytes(course);
    if (cpuPipe >= 0)
        (void)!::write(cpuPipe, &costs, sizeof costs);
    return result == ReadResult::Loaded && !textsCut && course.LessonCount() > 0 ? seconds : -1;
}

// The floor of opening: one read of the whole file, then the same objects as the model's.
double OpenFloor(const std::string& file) {
    StringHeap::Create();
    auto start = Clock::now();
    int fd = ::open(file.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return -1;
    size_t size = bench::FileSize(file);
    // The file's pages mapped at once, without a copy: the cheapest way to have it in memory.
    void* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    ::close(fd);
    if (mapped == MAP_FAILED)
        return -1;
    size_t got = size;
    const auto* bytes = static_cast<const uint8_t*>(mapped);
    std::vector<std::unique_ptr<Lesson>> lessons;
    std::vector<std::vector<Entry*>> entries;
    auto take = [](const uint8_t*& at) {
        uint16_t n;
        std::memcpy(&n, at, 2);
        size_t textBytes = (size_t(n) + 1) * 2;
        char16_t* text = nullptr;
        if (n != 0) {
            text = static_cast<char16_t*>(StringHeap::Alloc(textBytes));
            std::memcpy(text, at + 2, textBytes);
        }
        at += 2 + textBytes;
        return text;
    };
    const uint8_t* p = bytes;
    const uint8_t* end = p + got;
    while (p + 4 <= end) {
        uint16_t tag, recordSize;
        std::memcpy(&tag, p, 2);
        std::memcpy(&recordSize, p + 2, 2);
        const uint8_t* payload = p + 4;
        if (tag == 3) {
            lessons.push_back(std::make_unique<Lesson>());
            lessons.back()->name = take(payload);
            entries.emplace_back();
        } else if (tag == 4 && !entries.empty()) {
            auto* entry = new Entry;
            entry->textA = take(payload);
            entry->textB = take(payload);
            int32_t score;
            std::memcpy(&score, payload, 4);
            entry->SetScore(score);
            entries.back().push_back(entry);
        }
        p += 4 + recordSize;
    }
    double seconds = SecondsSince(start);
    ::munmap(mapped, size);
    size_t count = 0;
    for (const auto& list : entries)
        count += list.size();
    return count == size_t(bench::CourseEntries) ? seconds : -1;
}

// Opening the course against its floor, each in a fresh process, in turn (the one that goes
// first alternating). Manual time: the model's. Counters: both means and how many times the
// floor's time the model took in each pair (lowest, median, highest), target at most 1.5; the
// model's processor time, target at most 150 ms; the resident memory the open course takes, an
// entry's share of it and how many times its texts' UTF-16 bytes that is (x_text), target at
// most 1.5.
void OpenCourse(benchmark::State& state, bench::Letters letters) {
    const std::string& file = bench::CourseFile(letters, int32_t(state.range(0)));
    std::vector<double> ratios;
    std::vector<double> cpus;
    OpenCosts memory;
    double ours = 0, floor = 0;
    int fds[2];
    if (::pipe(fds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    cpuPipe = fds[1];
    for (auto _ : state) {
        bool oursFirst = ratios.size() % 2 == 0;
        double first = oursFirst ? InFreshProcess([&] { return OpenWithModel(file); })
                                 : InFreshProcess([&] { return OpenFloor(file); });
        double second = oursFirst ? InFreshProcess([&] { return OpenFloor(file); })
                                  : InFreshProcess([&] { return OpenWithModel(file); });
        double model = oursFirst ? first : second;
        double plain = oursFirst ? second : first;
        if (model < 0 || plain < 0) {
            state.SkipWithError("the course did not load");
            return;
        }
        state.SetIterationTime(model);
        ratios.push_back(model / plain);
        ours += model;
        floor += plain;
        OpenCosts costs;
        if (::read(fds[0], &costs, sizeof costs) == sizeof costs) {
            cpus.push_back(costs.cpuSeconds);
            memory = costs; // the same course each time: the last one stands for all
        }
    }
    ::close(fds[0]);
    ::close(fds[1]);
    cpuPipe = -1;
    std::sort(ratios.begin(), ratios.end());
    std::sort(cpus.begin(), cpus.end());
    if (!cpus.empty()) {
        state.counters["ours_cpu_ms_min"] = cpus.front() * 1000;
        state.counters["ours_cpu_ms_median"] = cpus[cpus.size() / 2] * 1000;
        state.counters["ours_cpu_ms_max"] = cpus.back() * 1000;
    }
    if (memory.textBytes > 0) {
        state.counters["resident_MiB"] = memory.residentBytes / (1 << 20);
        state.counters["bytes_per_entry"] = memory.residentBytes / bench::CourseEntries;
        state.counters["text_bytes_per_entry"] = memory.textBytes / bench::CourseEntries;
        state.counters["x_text"] = memory.residentBytes / memory.textBytes;
    }
    double n = double(ratios.size());
    state.counters["ours_ms"] = ours * 1000 / n;
    state.counters["floor_ms"] = floor * 1000 / n;
    state.counters["x_floor_min"] = ratios.front();
    state.counters["x_floor_median"] = ratios[ratios.size() / 2];
    state.counters["x_floor_max"] = ratios.back();
    state.SetBytesProcessed(int64_t(state.iterations() * bench::FileSize(file)));
}

double SaveWithModel(Course& course, const std::u16string& path) {
    auto start = Clock::now();
    bool written = course.Write(path.c_str());
    double seconds = SecondsSince(start);
    return written ? seconds : -1;
}

// The floor of saving: the bytes of the file, ready in memory, written with one call to a new
// file, flushed to storage, renamed over the target, and the folder flushed.
double SaveFloor(const std::vector<uint8_t>& bytes, const std::string& target) {
    std::string temporary = target + ".tmp";
    auto start = Clock::now();
    int fd = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0)
        return -1;
    bool ok = ::write(fd, bytes.data(), bytes.size()) == ssize_t(bytes.size());
    ok = ::fsync(fd) == 0 && ok;
    ok = ::close(fd) == 0 && ok;
    ok = ok && ::rename(temporary.c_str(), target.c_str()) == 0;
    int folder = ::open(bench::WorkFolder().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    double seconds = SecondsSince(start);
    return ok ? seconds : -1;
}

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes(bench::FileSize(path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    size_t got = file != nullptr ? std::fread(bytes.data(), 1, bytes.size(), file) : 0;
    if (file != nullptr)
        std::fclose(file);
    bytes.resize(got);
    return bytes;
}

// Saving the course in memory against its floor, in turn as above. Target: at most 3.
void SaveCourse(benchmark::State& state) {
    StringHeap::Create();
    Course course;
    bench::GenerateCourse(course, bench::CourseLessons, bench::CourseEntries);
    std::string saved = bench::WorkFolder() + "/written.vkc";
    std::string floorFile = bench::WorkFolder() + "/floor.vkc";
    std::u16string path = platform::ToUtf16(saved);
    const std::vector<uint8_t> bytes = ReadAll(bench::CourseFile());
    std::vector<double> ratios;
    std::vector<double> cpus;
    double ours = 0, floor = 0;
    int fds[2];
    if (::pipe(fds) != 0) {
        state.SkipWithError("no pipe");
        return;
    }
    cpuPipe = fds[1];
    for (auto _ : state) {
        bool oursFirst = ratios.size() % 2 == 0;
        double model = -1, plain = -1;
        if (oursFirst) {
            model = SaveWithModel(course, path);
            plain = SaveFloor(bytes, floorFile);
        } else {
            plain = SaveFloor(bytes, floorFile);
            model = SaveWithModel(course, path);
        }
        if (model < 0 || plain < 0) {
            state.SkipWithError("the course was not written");
            return;
        }
        state.SetIterationTime(model);
        ratios.push_back(model / plain);
        ours += model;
        floor += plain;
    }
    if (ReadAll(saved) != bytes)
        state.SkipWithError("the save wrote other bytes than the course file");
    std::sort(ratios.begin(), ratios.end());
    double n = double(ratios.size());
    state.counters["ours_ms"] = ours * 1000 / n;
    state.counters["floor_ms"] = floor * 1000 / n;
    state.counters["x_floor_min"] = ratios.front();
    state.counters["x_floor_median"] = ratios[ratios.size() / 2];
    state.counters["x_floor_max"] = ratios.back();
    state.SetBytesProcessed(int64_t(state.iterations() * bytes.size()));
}

// 100 lessons of 10,000 entries, and one lesson of 1,000,000; of mixed letters and of German,
// Russian and Japanese.
BENCHMARK_CAPTURE(OpenCourse, mixed, bench::Letters::Mixed)
    ->ArgName("lessons")
    ->Arg(bench::CourseLessons)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK_CAPTURE(OpenCourse, de_ru_ja, bench::Letters::GermanRussianJapanese)
    ->ArgName("lessons")
    ->Arg(bench::CourseLessons)
    ->Arg(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(7);
BENCHMARK(SaveCourse)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
