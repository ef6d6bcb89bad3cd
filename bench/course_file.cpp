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

// Reads the whole file into bytes, whose storage is reused from one call to the next.
void ReadAll(const std::string& path, std::vector<uint8_t>& bytes) {
    bytes.resize(bench::FileSize(path));
    std::FILE* file = std::fopen(path.c_str(), "rb");
    size_t got = file != nullptr ? std::fread(bytes.data(), 1, bytes.size(), file) : 0;
    if (file != nullptr) {
        std::fclose(file);
    }
    bytes.resize(got);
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
    std::vector<uint8_t> bytes;
    for (auto _ : state) {
        ReadAll(file, bytes);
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

// Floor: the same records, each put together in a small buffer and written with one call to
// one buffered stream.
void WriteFloor(benchmark::State& state) {
    StringHeap::Create();
    Course course;
    bench::GenerateCourse(course, bench::kLessons, bench::kEntries);
    std::string file = bench::WorkFolder() + "/floor.vkc";
    std::vector<uint8_t> record;
    auto put = [&](const void* data, size_t size) {
        const auto* bytes = static_cast<const uint8_t*>(data);
        record.insert(record.end(), bytes, bytes + size);
    };
    auto put16 = [&](uint16_t value) { put(&value, 2); };
    auto putText = [&](const char16_t* text, size_t n) {
        put16(uint16_t(n));
        put(text != nullptr ? text : u"", (n + 1) * 2);
    };
    auto length = [](const char16_t* text) {
        return text != nullptr ? std::char_traits<char16_t>::length(text) : 0;
    };
    for (auto _ : state) {
        std::FILE* out = std::fopen(file.c_str(), "wb");
        const uint16_t header[] = {1, 2, 1};
        std::fwrite(header, 2, 3, out);
        for (int32_t l = 0; l < course.LessonCount(); ++l) {
            const Lesson* lesson = course.LessonAt(l);
            size_t n = length(lesson->name);
            record.clear();
            put16(3), put16(uint16_t(2 * n + 4));
            putText(lesson->name, n);
            std::fwrite(record.data(), 1, record.size(), out);
            for (int32_t e = 0; e < lesson->EntryCount(); ++e) {
                const Entry* entry = lesson->EntryAt(e);
                size_t na = length(entry->textA);
                size_t nb = length(entry->textB);
                record.clear();
                put16(4), put16(uint16_t(2 * na + 2 * nb + 12));
                putText(entry->textA, na);
                putText(entry->textB, nb);
                put(&entry->score, 4);
                std::fwrite(record.data(), 1, record.size(), out);
            }
        }
        const int32_t tail[] = {0x00040005, course.currentLesson, 0x00040006, course.direction, 2};
        std::fwrite(tail, 4, 5, out);
        std::fclose(out);
    }
    std::vector<uint8_t> written, expected;
    ReadAll(file, written);
    ReadAll(bench::CourseFile(), expected);
    if (written != expected) {
        state.SkipWithError("the floor wrote other bytes than the course file");
    }
    state.SetBytesProcessed(int64_t(state.iterations() * bench::FileSize(file)));
}

BENCHMARK(ReadCourse)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(ReadFloor)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WriteCourse)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(WriteFloor)->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

BENCHMARK_MAIN();
