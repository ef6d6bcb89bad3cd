#pragma once
// A deterministic course for the benchmarks: lessons of equal size, texts of 3 to 25
// characters, about one text in four holding non-ASCII letters (two of them outside the BMP in
// every hundred), scores of 0, 50 and 100. The same arguments always give the same course.

#include <cstdint>
#include <cstdio>
#include <string>

#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"

namespace bench {

class TextSource {
public:
    explicit TextSource(uint64_t seed) : state_(seed * 0x9E3779B97F4A7C15ull + 1) {}

    uint32_t Next() {
        // xorshift64*: small, fast and the same on every platform.
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return uint32_t((state_ * 0x2545F4914F6CDD1Dull) >> 32);
    }

    // A text of 3 to 25 characters.
    const char16_t* Text() {
        static constexpr char16_t kAccented[] = u"\u00E4\u00F6\u00FC\u00DF\u00E9\u00E8"
                                                u"\u0436\u044F\u03B1\u03C9\u65E5\u672C";
        size_t length = 3 + Next() % 23;
        uint32_t kind = Next() % 100;
        text_.clear();
        for (size_t i = 0; i < length; ++i) {
            uint32_t r = Next();
            if (kind < 25 && r % 5 == 0) {
                text_.push_back(kAccented[(r >> 8) % 12]);
            } else if (kind < 2 && i + 1 < length && r % 7 == 1) {
                text_.push_back(char16_t(0xD83D)); // a pair: one emoji
                text_.push_back(char16_t(0xDE00 + (r >> 8) % 64));
                ++i;
            } else if (r % 6 == 0 && i > 0 && i + 1 < length) {
                text_.push_back(u' ');
            } else {
                text_.push_back(char16_t(u'a' + (r >> 8) % 26));
            }
        }
        return text_.c_str();
    }

private:
    uint64_t state_;
    std::u16string text_;
};

// Empties the course and fills it with lessonCount lessons of entryCount / lessonCount entries
// each; lesson 0 is current and the direction is 1.
inline void GenerateCourse(Course& course, int32_t lessonCount, int32_t entryCount,
                           uint64_t seed = 1) {
    course.Reset(false);
    TextSource source(seed);
    int32_t perLesson = entryCount / lessonCount;
    for (int32_t l = 0; l < lessonCount; ++l) {
        char name[32];
        std::snprintf(name, sizeof name, "Lesson %03d", int(l + 1));
        std::u16string wide(name, name + std::char_traits<char>::length(name));
        Lesson* lesson = course.LessonAt(course.AddLesson(wide.c_str()));
        for (int32_t e = 0; e < perLesson; ++e) {
            std::u16string a = source.Text();
            auto* entry = new Entry(a.c_str(), source.Text());
            static constexpr int32_t kScores[] = {0, 0, 50, 100};
            entry->SetScore(kScores[source.Next() % 4]);
            lesson->AddEntry(entry);
        }
    }
    course.currentLesson = 0;
    course.direction = 1;
}

} // namespace bench
