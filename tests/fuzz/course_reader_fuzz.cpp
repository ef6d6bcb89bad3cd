/*
 * Runs one input through a chain: read it into a course, walk its texts, write it, read that back
 * and write it again. The two written results are compared with each other and not with the input,
 * because damaged input need not come back byte for byte. The string heap is counted before the
 * course exists and again once it is destroyed.
 */
#include "tests/fuzz/fuzz_entry.h"

#include "files/course_writer.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"
#include "model/text.h"

#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

[[noreturn]] void Fail(const char* what) {
    std::fprintf(stderr, "course reader check failed: %s\n", what);
    std::abort();
}

// Walks every text to its NUL; under the address sanitizer an unterminated text is reported.
size_t TouchEveryText(const Course& course) {
    size_t total = 0;
    for (int32_t l = 0; l < course.LessonCount(); ++l) {
        const Lesson* lesson = course.LessonAt(l);
        total += TextLength(lesson->name);
        for (int32_t e = 0; e < lesson->EntryCount(); ++e) {
            const Entry* entry = lesson->EntryAt(e);
            total +=
                TextLength(entry->textA) + TextLength(entry->textB) + TextLength(entry->scoreText);
        }
    }
    return total;
}

void CheckRoundTrip(const Course& course) {
    std::vector<uint8_t> first;
    if (WriteCourseBytes(course, first) != WriteResult::Written)
        return; // a text longer than the format holds: refused, which is the sound answer
    Course again;
    again.Reset(false);
    if (again.ReadFromMemory(first.data(), first.size()) != ReadResult::Loaded)
        Fail("a written course does not read back");
    std::vector<uint8_t> second;
    if (WriteCourseBytes(again, second) != WriteResult::Written || second != first)
        Fail("a written course reads back different");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    StringHeap::Create();
    size_t blocks = StringHeap::BlockCount();
    {
        Course course;
        course.Reset(false);
        // The result is not looked at: whatever a refused file leaves in the course is walked and
        // written like a loaded one.
        course.ReadFromMemory(data, size);
        TouchEveryText(course);
        CheckRoundTrip(course);
    }
    // Compared only after the scope above has destroyed the course, whose live texts would
    // otherwise count.
    if (StringHeap::BlockCount() != blocks)
        Fail("texts left in the string heap");
    return 0;
}
