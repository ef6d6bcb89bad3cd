#pragma once
// The benchmarks' shared files: the generated course of 1,000,000 entries in 100 lessons,
// written once per run into a temporary folder that is removed at exit (or into
// $VARNOK_BENCH_FOLDER, which is kept).

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include <sys/wait.h>
#include <unistd.h>

#include "bench/course_generator.h"
#include "model/course.h"
#include "model/string_heap.h"
#include "platform/system/utf.h"

namespace bench {

constexpr int32_t CourseLessons = 100;
constexpr int32_t CourseEntries = 1000000;

inline const std::string& WorkFolder() {
    static const std::string folder = [] {
        // A folder named by the caller is kept, so that its files can be profiled afterwards.
        if (const char* kept = std::getenv("VARNOK_BENCH_FOLDER"); kept != nullptr && *kept) {
            std::error_code error;
            std::filesystem::create_directories(kept, error);
            return std::string(kept);
        }
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varnok-bench-XXXXXX").string();
        std::string made = mkdtemp(pattern.data()) != nullptr ? pattern : std::string();
        static std::string removeAtExit;
        removeAtExit = made;
        std::atexit([] {
            std::error_code error;
            std::filesystem::remove_all(removeAtExit, error);
        });
        return made;
    }();
    return folder;
}

// The generated course of the given letters and number of lessons (CourseEntries entries in all) as
// a course file. It is made in a child process, so that this process stays small: a process it
// starts inherits its peak memory figure until the start completes.
inline const std::string& CourseFile(Letters letters = Letters::Mixed,
                                     int32_t lessons = CourseLessons) {
    static std::map<std::pair<Letters, int32_t>, std::string> paths;
    std::string& path = paths[{letters, lessons}];
    if (!path.empty())
        return path;
    std::string file = WorkFolder() + "/generated-" + LettersName(letters);
    if (lessons != CourseLessons) {
        file += '-';
        file += std::to_string(lessons);
    }
    file += ".vkc";
    pid_t child = fork();
    if (child == 0) {
        StringHeap::Create();
        Course course;
        GenerateCourse(course, lessons, CourseEntries, 1, letters);
        _exit(course.Write(platform::ToUtf16(file).c_str()) ? 0 : 1);
    }
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child || !WIFEXITED(status) ||
        WEXITSTATUS(status) != 0) {
        std::fprintf(stderr, "cannot write %s\n", file.c_str());
        std::abort();
    }
    path = file;
    return path;
}

inline uint64_t FileSize(const std::string& path) {
    std::error_code error;
    return std::filesystem::file_size(path, error);
}

} // namespace bench
