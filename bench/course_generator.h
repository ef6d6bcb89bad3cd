#pragma once
// A deterministic course for the benchmarks: lessons of equal size, texts of 3 to 25
// characters, scores of 0, 50 and 100. The same arguments always give the same course. The
// letters come in three kinds, since a learner's texts are mostly not ASCII.

#include <cstdint>
#include <cstdio>
#include <string>

#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"

namespace bench {

enum class Letters : uint8_t {
    // ASCII words; about one text in four holds accented, Cyrillic, Greek or CJK letters, two
    // in every hundred a character outside the BMP.
    Mixed,
    // German words on side A (a letter in seven is ä, ö, ü or ß), Russian on side B (a letter
    // in ten is Latin): two bytes a letter in UTF-8 for most of side B.
    GermanRussian,
    // Greek on side A, Japanese kana and kanji on side B: three bytes a letter.
    GreekJapanese,
    // German on side A, side B Russian and Japanese words mixed in one text: one, two and three
    // bytes a letter side by side, as a learner of both languages keeps them.
    GermanRussianJapanese,
};

inline const char* LettersName(Letters letters) {
    switch (letters) {
    case Letters::Mixed:
        return "mixed";
    case Letters::GermanRussian:
        return "de-ru";
    case Letters::GreekJapanese:
        return "el-ja";
    case Letters::GermanRussianJapanese:
        return "de-ru-ja";
    }
    return "";
}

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

    // A text of 3 to 25 characters (3 to 12 for Japanese) for side A (0) or B (1).
    const char16_t* Text(Letters letters = Letters::Mixed, int side = 0) {
        text_.clear();
        switch (letters) {
        case Letters::Mixed:
            MixedText();
            break;
        case Letters::GermanRussian:
            Words(3 + Next() % 23, [&](uint32_t r) {
                return side == 0     ? GermanLetter(r)
                       : r % 10 == 0 ? char16_t(u'a' + (r >> 8) % 26)
                                     : char16_t(0x0430 + (r >> 8) % 32); // а to я
            });
            break;
        case Letters::GermanRussianJapanese:
            if (side == 0) {
                Words(3 + Next() % 23, GermanLetter);
            } else {
                // Each word in one script, the script changing from word to word.
                bool japanese = Next() % 2 == 0;
                Words(3 + Next() % 18, [&](uint32_t r) {
                    if (r % 6 == 0)
                        japanese = !japanese;
                    if (!japanese)
                        return char16_t(0x0430 + (r >> 8) % 32);
                    return r % 3 == 0 ? char16_t(0x4E00 + (r >> 8) % 2000) // kanji
                                      : char16_t(0x3041 + (r >> 8) % 83);  // hiragana
                });
            }
            break;
        case Letters::GreekJapanese:
            if (side == 0) {
                Words(
                    3 + Next() % 23,
                    [](uint32_t r) { return char16_t(0x03B1 + (r >> 8) % 25); }); // α to ω
            } else {
                Words(
                    3 + Next() % 10,
                    [](uint32_t r) {
                        return r % 3 == 0 ? char16_t(0x4E00 + (r >> 8) % 2000) // kanji
                                          : char16_t(0x3041 + (r >> 8) % 83);  // hiragana
                    });
            }
            break;
        }
        return text_.c_str();
    }

private:
    // A German letter: a in seven is ä, ö, ü or ß.
    static char16_t GermanLetter(uint32_t r) {
        static constexpr char16_t Umlauts[] = u"\u00E4\u00F6\u00FC\u00DF";
        return r % 7 == 0 ? Umlauts[(r >> 8) % 4] : char16_t(u'a' + (r >> 8) % 26);
    }

    void MixedText() {
        static constexpr char16_t Accented[] = u"\u00E4\u00F6\u00FC\u00DF\u00E9\u00E8"
                                               u"\u0436\u044F\u03B1\u03C9\u65E5\u672C";
        size_t length = 3 + Next() % 23;
        uint32_t kind = Next() % 100;
        for (size_t i = 0; i < length; ++i) {
            uint32_t r = Next();
            if (kind < 25 && r % 5 == 0) {
                text_.push_back(Accented[(r >> 8) % 12]);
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
    }

    // length letters from letter(random), a space now and then between words.
    template <class Letter>
    void Words(size_t length, Letter letter) {
        for (size_t i = 0; i < length; ++i) {
            uint32_t r = Next();
            text_.push_back(r % 6 == 0 && i > 0 && i + 1 < length ? u' ' : letter(r));
        }
    }

    uint64_t state_;
    std::u16string text_;
};

// Empties the course and fills it with lessonCount lessons of entryCount / lessonCount entries
// each; lesson 0 is current and the direction is 1.
inline void GenerateCourse(Course& course, int32_t lessonCount, int32_t entryCount,
                           uint64_t seed = 1, Letters letters = Letters::Mixed) {
    course.Reset(false);
    TextSource source(seed);
    int32_t perLesson = entryCount / lessonCount;
    for (int32_t l = 0; l < lessonCount; ++l) {
        char name[32];
        std::snprintf(name, sizeof name, "Lesson %03d", int(l + 1));
        std::u16string wide(name, name + std::char_traits<char>::length(name));
        Lesson* lesson = course.LessonAt(course.AddLesson(wide.c_str()));
        for (int32_t e = 0; e < perLesson; ++e) {
            std::u16string a = source.Text(letters, 0);
            auto* entry = new Entry(a.c_str(), source.Text(letters, 1));
            static constexpr int32_t ScoreChoices[] = {0, 0, 50, 100};
            entry->SetScore(ScoreChoices[source.Next() % 4]);
            lesson->AddEntry(entry);
        }
    }
    course.currentLesson = 0;
    course.direction = 1;
}

// A course of one lesson of entryCount entries in German and Russian, made once per process:
// the lesson the entry list of Edit Lessons shows in the benchmarks.
inline const Lesson& GeneratedLesson(int32_t entryCount) {
    static const bool heap = (StringHeap::Create(), true);
    static Course course;
    static const bool made =
        (GenerateCourse(course, 1, entryCount, 1, Letters::GermanRussian), heap);
    (void)made;
    return *course.LessonAt(0);
}

} // namespace bench
