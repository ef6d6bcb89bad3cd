/*
 * Checks the course model from the outside: a Course holds Lessons, a Lesson holds Entries, and
 * their texts live in the process-wide StringHeap. Release is judged by counters, comparing
 * StringHeap::BlockCount and LiveEntryCount before and after objects are removed or go out of
 * scope. The remaining tests cover score formatting, the question direction, index handling after
 * removals, the lesson's running known count and the null-tolerant text helpers. Tests that build
 * model objects use a fixture that sets up the heap first; those for FormatScore and the text
 * helpers run without it.
 */
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"
#include "model/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <iterator>
#include <string>

namespace {

// Gives gtest a string to compare by content, since two char16_t pointers would be compared by
// address. Null and empty become equal here, so a test that must tell them apart compares the raw
// pointer with nullptr instead.
std::u16string Text(const char16_t* text) {
    return text != nullptr ? text : u"";
}

// Each test gets a new string heap. TearDown runs after the test body has returned, so courses,
// lessons and entries local to the body release their texts while the heap still exists.
class ModelTest : public testing::Test {
protected:
    void SetUp() override { StringHeap::Create(); }
    void TearDown() override { StringHeap::Destroy(); }
};

// A failed ASSERT leaves only this helper, not the calling test; it keeps LessonAt(0) from being
// used when the lesson count is wrong.
void ExpectPristine(const Course& course) {
    ASSERT_EQ(course.LessonCount(), 1);
    EXPECT_EQ(Text(course.LessonAt(0)->name), u"Lesson1");
    EXPECT_EQ(course.LessonAt(0)->EntryCount(), 0);
    EXPECT_EQ(course.currentLesson, 0);
    EXPECT_EQ(course.direction, DirectionAToB);
    EXPECT_EQ(course.path[0], 0);
    EXPECT_EQ(course.modified, 0);
}

// Every field that ExpectPristine reads is moved off its starting value before the reset, so a
// field that Reset(true) forgot would show.
TEST_F(ModelTest, NewCourseAndResetTrueHoldOneEmptyLesson1) {
    Course course;
    ExpectPristine(course);
    course.AddLesson(u"Other");
    course.LessonAt(0)->AddEntry(new Entry(u"a", u"b"));
    course.modified = 1;
    course.direction = 0;
    course.currentLesson = 1;
    course.path[0] = u'x';
    course.Reset(true);
    ExpectPristine(course);
}

// Without lessons the current index is -1, not 0, and the array gives its storage back rather than
// keeping it for reuse.
TEST_F(ModelTest, ResetFalseLeavesNoLessonsAndNoStorage) {
    Course course;
    course.AddLesson(u"Second");
    course.Reset(false);
    EXPECT_EQ(course.LessonCount(), 0);
    EXPECT_EQ(course.lessons.data, nullptr);
    EXPECT_EQ(course.lessons.capacity, 0);
    EXPECT_EQ(course.currentLesson, -1);
    EXPECT_EQ(course.direction, DirectionAToB);
    EXPECT_EQ(course.CurrentLesson(), nullptr);
}

TEST_F(ModelTest, DupStringGivesNoneForEmptyAndCopiesOtherwise) {
    // Neither null nor an empty text may take a block, so the count must stay where it was until
    // the real copy below.
    size_t before = StringHeap::BlockCount();
    EXPECT_EQ(DupString(nullptr), nullptr);
    EXPECT_EQ(DupString(u""), nullptr);
    EXPECT_EQ(StringHeap::BlockCount(), before);
    FreeString(nullptr);
    EXPECT_EQ(StringHeap::BlockCount(), before);

    // The last character lies outside the basic plane and takes two UTF-16 units, so the copy must
    // go by units up to the terminator.
    const char16_t source[] = u"Wörterbuch \U0001F600";
    char16_t* copy = DupString(source);
    ASSERT_NE(copy, nullptr);
    EXPECT_NE(copy, source);
    EXPECT_EQ(std::u16string(copy), source);
    EXPECT_EQ(StringHeap::BlockCount(), before + 1);
    FreeString(copy);
    EXPECT_EQ(StringHeap::BlockCount(), before);
}

TEST_F(ModelTest, EntryStartsAtZeroAndSetScoreKeepsTextInStep) {
    Entry entry(u"house", u"Haus");
    EXPECT_EQ(Text(entry.textA), u"house");
    EXPECT_EQ(Text(entry.textB), u"Haus");
    EXPECT_EQ(entry.score, 0);
    EXPECT_EQ(Text(entry.scoreText), u"0");
    Entry empty;
    EXPECT_EQ(empty.textA, nullptr);
    EXPECT_EQ(Text(empty.scoreText), u"0");

    // Scores outside -9999..99999 keep their value; the text is cut to the five characters
    // that scoreText holds, and the slot after it stays untouched.
    struct Case {
        int32_t score;
        const char16_t* text;
    };
    // One entry takes all the scores in turn, so a short text after a long one, as 7 after 21474,
    // also shows that no old digits remain. A cut text can read as a different number: -10000
    // shows as -1000 while score keeps the full value.
    const Case cases[] = {{100, u"100"},       {50, u"50"},        {0, u"0"},
                          {-1, u"-1"},         {-9999, u"-9999"},  {99999, u"99999"},
                          {-10000, u"-1000"},  {123456, u"12345"}, {INT_MIN, u"-2147"},
                          {INT_MAX, u"21474"}, {7, u"7"},          {999, u"999"},
                          {1000, u"1000"}};
    for (const Case& c : cases) {
        entry.SetScore(c.score);
        EXPECT_EQ(entry.score, c.score);
        EXPECT_EQ(Text(entry.scoreText), c.text) << c.score;
    }
}

// The fast digit path for 0..999 must write what the general one writes, at each of its
// edges (one, two, three digits) and on both sides of it.
TEST_F(ModelTest, SetScoreWritesWhatFormatScoreWritesAcrossTheFastPath) {
    Entry entry;
    for (int32_t score = -20; score <= 1100; ++score) {
        // Room for five characters and the terminator; the longest text in this range, 1100, fits
        // without a cut.
        char16_t expected[6];
        FormatScore(score, expected, std::size(expected));
        entry.SetScore(score);
        ASSERT_EQ(Text(entry.scoreText), Text(expected)) << score;
    }
}

TEST(FormatScore, WritesWhatPercentIWritesCutToTheBuffer) {
    const int32_t values[] = {0,       1,       -1,          9,          10,
                              99,      100,     -9,          -10,        9999,
                              10000,   -99999,  999999,      -1000000,   1000000000,
                              INT_MAX, INT_MIN, INT_MIN + 1, INT_MAX - 1};
    for (int32_t value : values) {
        // The longest value, INT_MIN, needs 11 characters and a terminator, so snprintf never cuts
        // here and length is the full length.
        char expected[16];
        int length = std::snprintf(expected, sizeof expected, "%i", static_cast<int>(value));
        for (size_t capacity : {size_t(16), size_t(6), size_t(2), size_t(1)}) {
            // One slot more than the largest capacity, so the guard character is inside the array
            // even for 16.
            char16_t text[17];
            text[capacity] = u'#'; // just past the buffer: never written
            size_t kept = FormatScore(value, text, capacity);
            // One slot goes to the terminator: -1000000 has 8 characters, so capacity 6 keeps the
            // 5 of -1000, and capacity 1 keeps none and leaves an empty string.
            size_t cut = std::min(size_t(length), capacity - 1);
            ASSERT_EQ(kept, cut) << value << " in " << capacity;
            EXPECT_EQ(std::u16string(text), std::u16string(expected, expected + cut)) << value;
            EXPECT_EQ(text[capacity], u'#');
        }
    }
}

// Lessons own the entries added to them. Of 5001 entries, RemoveEntry deletes one, RemoveLesson(1)
// takes its single entry along, and the course's destructor deletes the other 4999.
TEST_F(ModelTest, EntriesAreReleasedWithTheirLessonsAndCourse) {
    size_t before = LiveEntryCount();
    {
        Course course;
        for (int i = 0; i < 5000; ++i)
            course.LessonAt(0)->AddEntry(new Entry(u"a", u"b"));
        course.AddLesson(u"second");
        course.LessonAt(1)->AddEntry(new Entry(u"c", u"d"));
        EXPECT_EQ(LiveEntryCount(), before + 5001);
        course.LessonAt(0)->RemoveEntry(0);
        EXPECT_EQ(LiveEntryCount(), before + 5000);
        course.RemoveLesson(1);
        EXPECT_EQ(LiveEntryCount(), before + 4999);
    }
    EXPECT_EQ(LiveEntryCount(), before);
}

TEST_F(ModelTest, QuestionAndAnswerFollowTheDirection) {
    Course course;
    course.LessonAt(0)->AddEntry(new Entry(u"A side", u"B side"));
    course.LessonAt(0)->AddEntry(new Entry(nullptr, u"only B"));
    struct Case {
        int32_t direction;
        const char16_t* question;
        const char16_t* answer;
    };
    // Only direction 0 swaps the sides; any other value, such as 7 or -1, asks A and answers B.
    const Case cases[] = {{1, u"A side", u"B side"},
                          {0, u"B side", u"A side"},
                          {7, u"A side", u"B side"},
                          {-1, u"A side", u"B side"}};
    for (const Case& c : cases) {
        course.direction = c.direction;
        EXPECT_EQ(Text(course.QuestionText(0)), c.question) << c.direction;
        EXPECT_EQ(Text(course.AnswerText(0)), c.answer) << c.direction;
    }
    course.direction = 1;
    EXPECT_EQ(course.QuestionText(1), nullptr); // none: shown as empty
    EXPECT_EQ(Text(course.AnswerText(1)), u"only B");
}

TEST_F(ModelTest, AddAndRemoveLessonsLeaveTheCurrentIndex) {
    Course course;
    course.AddLesson(u"L1");
    course.AddLesson(u"L2");
    course.currentLesson = 2;
    EXPECT_EQ(course.AddLesson(u"L3"), 3);
    EXPECT_EQ(course.currentLesson, 2);
    // The list is now Lesson1, L2, L3. The index stays 2 and so means L3 where it meant L2 before;
    // callers must adjust it themselves if they want to stay on the same lesson.
    course.RemoveLesson(1);
    EXPECT_EQ(course.currentLesson, 2);
    EXPECT_EQ(Text(course.CurrentLesson()->name), u"L3");
    course.RemoveLesson(2);
    // Now past the end: no current lesson for any user.
    EXPECT_EQ(course.currentLesson, 2);
    EXPECT_EQ(course.CurrentLesson(), nullptr);
    course.currentLesson = -5;
    EXPECT_EQ(course.CurrentLesson(), nullptr);
}

TEST_F(ModelTest, RemovingEveryLessonReleasesEveryText) {
    // Counted before the course exists, because its first lesson has a name too.
    size_t empty = StringHeap::BlockCount();
    {
        Course course;
        for (int l = 0; l < 5; ++l) {
            std::u16string name = u"Lesson " + std::u16string(1, char16_t(u'A' + l));
            // Lesson1 already has index 0, so the added lessons get 1 to 5.
            int32_t index = course.AddLesson(name.c_str());
            for (int e = 0; e < 30; ++e)
                course.LessonAt(index)->AddEntry(new Entry(u"question", u"answer"));
            // An entry without any text must be added and released like the others.
            course.LessonAt(index)->AddEntry(new Entry(u"", nullptr));
        }
        course.LessonAt(2)->RemoveEntry(4);
        EXPECT_EQ(course.LessonAt(2)->EntryCount(), 30);
        EXPECT_GT(StringHeap::BlockCount(), empty);
        while (course.LessonCount() > 0)
            course.RemoveLesson(0);
        EXPECT_EQ(StringHeap::BlockCount(), empty);
        // Gives the destructor a lesson to release after the list has been emptied once.
        course.AddLesson(u"again");
    }
    // The destructor releases what is left.
    EXPECT_EQ(StringHeap::BlockCount(), empty);
}

TEST_F(ModelTest, RemoveEntryMovesLaterEntriesDown) {
    Lesson lesson(u"L");
    for (const char16_t* a : {u"0", u"1", u"2"})
        lesson.AddEntry(new Entry(a, u"x"));
    lesson.RemoveEntry(1);
    ASSERT_EQ(lesson.EntryCount(), 2);
    EXPECT_EQ(Text(lesson.EntryAt(1)->textA), u"2");
    Lesson unnamed;
    EXPECT_EQ(unnamed.name, nullptr);
}

// The known count is kept by the lesson as scores change; after any mix of additions, marks,
// removals, take-and-insert and resets it must equal a recount of the scores.
TEST_F(ModelTest, KnownCountMatchesARecountAfterRandomOperations) {
    Lesson lesson(u"L");
    // A fixed seed repeats the same sequence, so a failing step can be reached again.
    uint32_t state = 12345;
    auto next = [&state] {
        state = state * 1103515245u + 12345u;
        // The low bits of such a generator repeat after a few steps, the lowest three after eight,
        // which would make the % 8 picks below cycle; the shift drops them.
        return state >> 8;
    };
    // Scores around the threshold, including far ones that an imported file may hold.
    const int32_t scores[] = {0, 50, 99, 100, 101, 250, -5, INT32_MAX};
    auto recount = [&lesson] {
        int32_t known = 0;
        for (int32_t i = 0; i < lesson.EntryCount(); ++i)
            known += lesson.EntryAt(i)->score >= KnownScore ? 1 : 0;
        return known;
    };
    for (int step = 0; step < 4000; ++step) {
        const uint32_t op = next() % 100;
        const int32_t count = lesson.EntryCount();
        // An empty lesson always gets an entry, which also keeps the % count in the other branches
        // from dividing by zero.
        if (op < 40 || count == 0) {
            auto* entry = new Entry(u"a", u"b");
            // Scored before it is added, so AddEntry itself must count an entry that arrives
            // known.
            entry->SetScore(scores[next() % 8]);
            lesson.AddEntry(entry);
        } else if (op < 85) {
            lesson.SetEntryScore(int32_t(next() % uint32_t(count)), scores[next() % 8]);
        } else if (op < 92) {
            lesson.RemoveEntry(int32_t(next() % uint32_t(count)));
        } else if (op < 99) {
            // Deleted and brought back elsewhere, as Edit Lessons' undo does.
            Entry* taken = lesson.TakeEntry(int32_t(next() % uint32_t(count)));
            // The taken entry belongs to the test until it is inserted again, and must not be
            // counted meanwhile.
            ASSERT_EQ(lesson.KnownCount(), recount()) << "while taken, step " << step;
            // count is from before the take, so with count - 1 entries left the position runs from
            // 0 up to and including the end.
            lesson.InsertEntry(int32_t(next() % uint32_t(count)), taken);
        } else {
            lesson.ResetScores();
        }
        ASSERT_EQ(lesson.KnownCount(), recount()) << "after step " << step;
    }
}

TEST(TextHelpers, LengthEqualityAndCopy) {
    EXPECT_EQ(TextLength(nullptr), 0u);
    EXPECT_EQ(TextLength(u"abc"), 3u);
    // Null counts as an empty text here, but not as equal to a text with characters in it.
    EXPECT_TRUE(TextEqual(nullptr, u""));
    EXPECT_FALSE(TextEqual(u"ab", u"abc"));
    EXPECT_TRUE(TextEqualNoCase(u"lEsSoN1", u"Lesson1"));
    EXPECT_FALSE(TextEqualNoCase(u"Lesson1 ", u"Lesson1"));
    EXPECT_FALSE(TextEqualNoCase(nullptr, u"Lesson1"));
    char16_t buffer[4];
    // The capacity includes the terminator and the result does not: 4 slots hold abc and return 3.
    // A null source leaves an empty string rather than the old contents.
    EXPECT_EQ(CopyText(buffer, 4, u"abcdef"), 3u);
    EXPECT_EQ(std::u16string(buffer), u"abc");
    EXPECT_EQ(CopyText(buffer, 4, nullptr), 0u);
    EXPECT_EQ(buffer[0], 0);
}

} // namespace
