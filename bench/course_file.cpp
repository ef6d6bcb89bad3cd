// Reading and writing the generated course with the model's file code, each beside a floor:
// the least work that reading or writing the same bytes can take.

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "bench/bench_files.h"
#include "model/entry.h"
#include "model/lesson.h"

namespace {

std::vector<uint8_t> ReadAll(const std::string& path) {
    std::vector<uint8_t> bytes(bench::FileSize(path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    size_t got = file != nullptr ? std::fread(bytes.data(), 1, bytes.size(), file) : 0;
    if (file != nullptr) {
        std::fclose(file);
    }
    bytes.resize(got);
    return bytes;
}

void ReadCourse(benchmark::State& state) {
    const std::string& file = bench::CourseFile();
    std::u16string path = platform::ToUtf16(file);
    StringHeap::Create();
    Course course;
    for (auto _ : state) {
        course.Reset(false);
        ReadResult result = course.Read(path.c_str());
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        if (result != ReadResult::Loaded) {
            state.SkipWithError("the course did not load");
        }
        course.Reset(false);
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bench::FileSize(file)));
}

// Floor: read the whole file into memory, walk its records and allocate each text once, from
// the same string heap as the model.
void ReadFloor(benchmark::State& state) {
    const std::string& file = bench::CourseFile();
    StringHeap::Create();
    std::vector<char16_t*> texts;
    texts.reserve(size_t(bench::kEntries) * 2 + bench::kLessons);
    for (auto _ : state) {
        std::vector<uint8_t> bytes = ReadAll(file);
        const uint8_t* p = bytes.data();
        const uint8_t* end = p + bytes.size();
        auto take = [&](const uint8_t*& at) {
            uint16_t n;
            std::memcpy(&n, at, 2);
            size_t size = (size_t(n) + 1) * 2;
            auto* text = static_cast<char16_t*>(StringHeap::Alloc(size));
            std::memcpy(text, at + 2, size);
            texts.push_back(text);
            at += 2 + size;
        };
        while (p + 4 <= end) {
            uint16_t tag, size;
            std::memcpy(&tag, p, 2);
            std::memcpy(&size, p + 2, 2);
            const uint8_t* payload = p + 4;
            if (tag == 3) {
                take(payload);
            } else if (tag == 4) {
                take(payload);
                take(payload);
            }
            p += 4 + size;
        }
        benchmark::DoNotOptimize(texts.data());
        state.PauseTiming();
        for (char16_t* text : texts) {
            StringHeap::Free(text);
        }
        texts.clear();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bench::FileSize(file)));
}

void WriteCourse(benchmark::State& state) {
    StringHeap::Create();
    Course course;
    bench::GenerateCourse(course, bench::kLessons, bench::kEntries);
    std::string file = bench::WorkFolder() + "/written.vkc";
    std::u16string path = platform::ToUtf16(file);
    for (auto _ : state) {
        bool written = course.Write(path.c_str());
        benchmark::DoNotOptimize(written);
        if (!written) {
            state.SkipWithError("the course was not written");
        }
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bench::FileSize(file)));
}

// Floor: the same records written field by field through one buffered stream.
void WriteFloor(benchmark::State& state) {
    StringHeap::Create();
    Course course;
    bench::GenerateCourse(course, bench::kLessons, bench::kEntries);
    std::string file = bench::WorkFolder() + "/floor.vkc";
    auto put16 = [](std::FILE* out, uint16_t value) { std::fwrite(&value, 2, 1, out); };
    auto putText = [&](std::FILE* out, const char16_t* text) {
        uint16_t n = uint16_t(text != nullptr ? std::char_traits<char16_t>::length(text) : 0);
        put16(out, n);
        if (n > 0) {
            std::fwrite(text, 2, n, out);
        }
        put16(out, 0);
    };
    for (auto _ : state) {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        put16(out, 1), put16(out, 2), put16(out, 1);
        for (int32_t l = 0; l < course.LessonCount(); ++l) {
            const Lesson* lesson = course.LessonAt(l);
            size_t n = std::char_traits<char16_t>::length(lesson->name);
            put16(out, 3), put16(out, uint16_t(2 * n + 4));
            putText(out, lesson->name);
            for (int32_t e = 0; e < lesson->EntryCount(); ++e) {
                const Entry* entry = lesson->EntryAt(e);
                size_t na = std::char_traits<char16_t>::length(entry->textA);
                size_t nb = std::char_traits<char16_t>::length(entry->textB);
                put16(out, 4), put16(out, uint16_t(2 * na + 2 * nb + 12));
                putText(out, entry->textA);
                putText(out, entry->textB);
                std::fwrite(&entry->score, 4, 1, out);
            }
        }
        int32_t tail[] = {0x00040005, course.currentLesson, 0x00040006, course.direction, 2};
        std::fwrite(tail, 4, 5, out);
        std::fclose(out);
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bench::FileSize(file)));
}

BENCHMARK(ReadCourse)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ReadFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WriteCourse)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WriteFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
