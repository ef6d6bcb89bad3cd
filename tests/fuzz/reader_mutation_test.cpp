// Damaged course files of every kind, run through the fuzz entry under the sanitizers.

#include "tests/fuzz/fuzz_entry.h"

#include "files/course_writer.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

void ReadDamaged(const Bytes& bytes) {
    // A copy of exactly the file's size, so the sanitizer catches any read past its end.
    std::unique_ptr<uint8_t[]> exact(new uint8_t[bytes.size()]);
    std::copy(bytes.begin(), bytes.end(), exact.get());
    // A failed check aborts inside the entry, so it ends the whole test program and not just this
    // test.
    ASSERT_EQ(LLVMFuzzerTestOneInput(exact.get(), bytes.size()), 0);
}

// Builds three valid files of growing size for the tests to damage: no lessons, one lesson with
// one entry, and three lessons that add null names, null sides and text beyond ASCII.
std::vector<Bytes> Seeds() {
    StringHeap::Create();
    std::vector<Bytes> seeds;
    Course course;
    course.Reset(false);
    seeds.emplace_back();
    WriteCourseBytes(course, seeds.back()); // the empty course
    course.AddLesson(u"L");
    auto* entry = new Entry(u"a", u"b");
    entry->SetScore(50);
    course.LessonAt(0)->AddEntry(entry);
    course.currentLesson = 0;
    seeds.emplace_back();
    WriteCourseBytes(course, seeds.back()); // the worked example
    // The last character takes two UTF-16 units, so its units and characters differ in number.
    course.AddLesson(u"Wörter \U0001F600");
    course.AddLesson(nullptr);
    // The entries alternate between lessons 1 and 2, three each. Entries 0 and 3 have no first
    // side, so each lesson gets one such entry, and the scores run from 0 to 250.
    for (int i = 0; i < 6; ++i) {
        auto* more = new Entry(i % 3 == 0 ? nullptr : u"Frage", u"réponse");
        more->SetScore(i * 50);
        course.LessonAt(1 + i % 2)->AddEntry(more);
    }
    course.currentLesson = 2;
    course.direction = 0;
    seeds.emplace_back();
    WriteCourseBytes(course, seeds.back());
    return seeds;
}

// Offsets where a 16-bit field of a record starts, found by walking the records.
std::vector<size_t> FieldOffsets(const Bytes& bytes) {
    std::vector<size_t> offsets;
    // A record is a 16-bit tag, a 16-bit size and the payload, low byte first. The size leaves out
    // the four header bytes, so every step moves on by at least 4 and the walk ends.
    for (size_t at = 0; at + 4 <= bytes.size();) {
        size_t size = bytes[at + 2] | (bytes[at + 3] << 8);
        offsets.push_back(at);     // tag
        offsets.push_back(at + 2); // size
        if (bytes[at] == 3 || bytes[at] == 4)
            offsets.push_back(at + 4); // first string length
        if (bytes[at] == 4 && at + 6 <= bytes.size()) {
            size_t lengthA = bytes[at + 4] | (bytes[at + 5] << 8);
            // The length counts 16-bit units, hence the doubling: a lengthA of 1 puts the second
            // length at at + 10.
            offsets.push_back(at + 4 + 2 * lengthA + 4); // second string length
        }
        at += 4 + size;
    }
    return offsets;
}

TEST(ReaderMutation, EveryTruncation) {
    // The length includes the full size, so each undamaged seed is read too.
    for (const Bytes& seed : Seeds())
        for (size_t length = 0; length <= seed.size(); ++length)
            ReadDamaged(Bytes(seed.begin(), seed.begin() + static_cast<std::ptrdiff_t>(length)));
}

TEST(ReaderMutation, EveryBitFlip) {
    for (const Bytes& seed : Seeds()) {
        for (size_t at = 0; at < seed.size(); ++at) {
            for (int bit = 0; bit < 8; ++bit) {
                Bytes damaged = seed;
                damaged[at] ^= uint8_t(1 << bit);
                ReadDamaged(damaged);
            }
        }
    }
}

TEST(ReaderMutation, TagsSizesAndLengthsReplaced) {
    // Small numbers around the tags, then both sides of the signed 16-bit limit and the top of the
    // unsigned range.
    const uint16_t values[] = {0, 1, 2, 3, 4, 5, 6, 7, 0x7FFF, 0x8000, 0xFFFE, 0xFFFF};
    for (const Bytes& seed : Seeds()) {
        for (size_t offset : FieldOffsets(seed)) {
            // An offset worked out from a length can lie too near the end for the two bytes
            // written below.
            if (offset + 2 > seed.size())
                continue;
            for (uint16_t value : values) {
                Bytes damaged = seed;
                damaged[offset] = uint8_t(value);
                damaged[offset + 1] = uint8_t(value >> 8);
                ReadDamaged(damaged);
                // The same field cut right after it: a record that ends inside its payload.
                damaged.resize(offset + 2);
                ReadDamaged(damaged);
            }
        }
    }
}

TEST(ReaderMutation, RandomDamage) {
    // A fixed start value repeats the same 20000 files in each run, so a failure can be
    // reproduced.
    std::mt19937 random(20261216);
    std::vector<Bytes> seeds = Seeds();
    for (int round = 0; round < 20000; ++round) {
        Bytes damaged = seeds[random() % seeds.size()];
        int edits = 1 + int(random() % 4);
        // An earlier edit may have removed every byte, and the remainder by a size of zero below
        // would be undefined.
        for (int e = 0; e < edits && !damaged.empty(); ++e) {
            size_t at = random() % damaged.size();
            switch (random() % 5) {
            case 0:
                damaged[at] = uint8_t(random());
                break;
            case 1:
                damaged.erase(damaged.begin() + std::ptrdiff_t(at));
                break;
            case 2:
                damaged.insert(damaged.begin() + std::ptrdiff_t(at), uint8_t(random()));
                break;
            case 3: // a 16-bit field anywhere, often an extreme one
                if (at + 1 < damaged.size()) {
                    uint16_t v = random() % 2 ? 0xFFFF : uint16_t(random());
                    damaged[at] = uint8_t(v);
                    damaged[at + 1] = uint8_t(v >> 8);
                }
                break;
            default: // cut short
                damaged.resize(at);
                break;
            }
        }
        ReadDamaged(damaged);
    }
}

} // namespace
