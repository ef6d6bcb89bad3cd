/*
 * Checks how a QuestionSelection picks the next entry of the current lesson and what its texts,
 * indices and buttons show afterwards. The fixture puts a script in place of the random generator,
 * so a test decides where each draw lands and can count the draws. A pick draws again when it hits
 * an Excellent entry or the one held when the pick began, and gives up after PickTries draws.
 * Marking, resetting and changing direction each end in such a pick when there is a current
 * lesson, so tests must script draws for them as well.
 */
#include "learning/question_selection.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"
#include "platform/system/random.h"

#include <gtest/gtest.h>

#include <deque>
#include <set>
#include <string>
#include <vector>

namespace {

// The generator's value that draws index i of n (the middle of its range of values).
int ValueFor(int32_t index, int32_t count) {
    // Index 1 of 3 gives 1.5 * 32767 / 3, cut to 16383, well away from the borders to index 0 and
    // index 2.
    return static_cast<int>((index + 0.5) * 32767.0 / count);
}

class SelectionTest : public testing::Test {
protected:
    void SetUp() override {
        // The heap comes first and goes last, because the course keeps its texts in it.
        StringHeap::Create();
        course = std::make_unique<Course>();
        selection = std::make_unique<QuestionSelection>(*course);
        platform::SetRandomSource([this] {
            // Counts scripted and fallback draws alike.
            ++draws;
            if (script.empty())
                return fallback;
            int value = script.front();
            script.pop_front();
            return value;
        });
    }
    void TearDown() override {
        // The source refers to this fixture, so it is taken out before the fixture goes away. The
        // selection then goes before the course it was built on.
        platform::SetRandomSource(nullptr);
        selection.reset();
        course.reset();
        StringHeap::Destroy();
    }

    // Fills the current lesson with entries "q<i>"/"a<i>" at the given scores.
    void FillLesson(int32_t lessonIndex, const std::vector<int32_t>& scores) {
        Lesson* lesson = course->LessonAt(lessonIndex);
        for (size_t i = 0; i < scores.size(); ++i) {
            // One character per digit, which suits lessons of up to ten entries.
            std::u16string q = u"q" + std::u16string(1, char16_t(u'0' + i));
            std::u16string a = u"a" + std::u16string(1, char16_t(u'0' + i));
            auto* entry = new Entry(q.c_str(), a.c_str());
            entry->SetScore(scores[i]);
            lesson->AddEntry(entry);
        }
    }
    // Scripts the draws of the given indices.
    void Draws(std::initializer_list<int32_t> indices, int32_t count) {
        for (int32_t index : indices)
            script.push_back(ValueFor(index, count));
    }
    int32_t Score(int32_t lesson, int32_t entry) const {
        return course->LessonAt(lesson)->EntryAt(entry)->score;
    }

    std::unique_ptr<Course> course;
    std::unique_ptr<QuestionSelection> selection;
    std::deque<int> script;
    // Used when the script is empty; the value 0 draws index 0.
    int fallback = 0;
    int draws = 0;
};

TEST_F(SelectionTest, NothingToAskShowsTheEmptyCourseText) {
    struct Case {
        const char* what;
        int32_t lessons; // lessons besides Lesson1 (which stays empty)
        bool removeAll;
        int32_t currentLesson;
    };
    const Case cases[] = {
        {"no lessons", 0, true, -1},
        {"current lesson empty, another full", 1, false, 0},
        {"current lesson -1 with lessons", 1, false, -1},
        {"current lesson past the end", 1, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Reset(true) leaves one empty lesson, Reset(false) none at all.
        course->Reset(!c.removeAll);
        for (int32_t i = 0; i < c.lessons; ++i)
            FillLesson(course->AddLesson(u"full"), {0, 0, 0});
        course->currentLesson = c.currentLesson;
        // Marker values: a pick with nothing to ask must leave both indices alone, and the buttons
        // must stay off although an entry seems to be held.
        selection->currentEntry = 3;
        selection->previousEntry = 4;
        selection->answerText = u"old answer";
        selection->PickNextQuestion();
        EXPECT_EQ(selection->questionText, EmptyCourseText);
        EXPECT_EQ(selection->answerText, u"");
        EXPECT_EQ(selection->currentEntry, 3);
        EXPECT_EQ(selection->previousEntry, 4);
        // The count is not cleared between the cases, so no case may draw even once.
        EXPECT_EQ(draws, 0);
        EXPECT_FALSE(selection->ButtonsEnabled());
        // Without a current lesson nothing indexes past the end and nothing changes.
        selection->ShowAnswer();
        selection->MarkCurrent(ScoreExcellent);
        selection->ResetLesson();
        EXPECT_EQ(selection->answerText, u"");
        // Starts at 1 because lesson 0 is the empty one.
        for (int32_t l = 1; l < course->LessonCount(); ++l)
            EXPECT_EQ(Score(l, 0), 0);
    }
}

TEST_F(SelectionTest, ResetLessonWithoutCurrentLessonLeavesEveryScore) {
    FillLesson(0, {100, 50});
    // The course has one lesson, so index 1 is just past the end.
    course->currentLesson = 1;
    selection->questionText = u"unchanged";
    selection->ResetLesson();
    EXPECT_EQ(Score(0, 0), 100);
    EXPECT_EQ(Score(0, 1), 50);
    EXPECT_EQ(selection->questionText, u"unchanged");
}

TEST_F(SelectionTest, AllExcellentMakesExactly1000DrawsThenExhausted) {
    // A score above 100 counts as Excellent too, so the 250 is no more askable than the others.
    FillLesson(0, {100, 100, 250});
    selection->PickNextQuestion();
    EXPECT_EQ(draws, PickTries);
    EXPECT_EQ(selection->questionText, EntriesExhaustedText);
    EXPECT_EQ(selection->currentEntry, -1);
    EXPECT_FALSE(selection->ButtonsEnabled());
}

TEST_F(SelectionTest, TheOnlyAskableEntryIsAskedThenHeldWhenItWasLast) {
    FillLesson(0, {100, 0, 100});
    fallback = ValueFor(0, 3); // every unscripted draw lands on an Excellent entry
    // Draws 0 and 2 hit Excellent entries and are thrown away; the third finds entry 1.
    Draws({0, 2, 1}, 3);
    selection->PickNextQuestion();
    EXPECT_EQ(selection->currentEntry, 1);
    EXPECT_EQ(selection->previousEntry, -1);
    EXPECT_EQ(selection->questionText, u"q1");
    EXPECT_EQ(draws, 3);
    EXPECT_TRUE(selection->ButtonsEnabled());

    // Marked Average: every draw finds it or an Excellent one; it stays held.
    draws = 0;
    fallback = ValueFor(1, 3);
    // Marking stores the score and then picks again, which is where the draws counted below come
    // from. Entry 1 is still below Excellent, so it stays held although the question text says
    // exhausted.
    selection->MarkCurrent(ScoreAverage);
    EXPECT_EQ(Score(0, 1), 50);
    EXPECT_EQ(draws, PickTries);
    EXPECT_EQ(selection->questionText, EntriesExhaustedText);
    EXPECT_EQ(selection->currentEntry, 1);
    EXPECT_EQ(selection->previousEntry, 1);
    EXPECT_TRUE(selection->ButtonsEnabled());
    selection->ShowAnswer();
    EXPECT_EQ(selection->answerText, u"a1");
    EXPECT_EQ(selection->questionText, EntriesExhaustedText);

    // Marked Excellent: nothing askable is left.
    selection->MarkCurrent(ScoreExcellent);
    EXPECT_EQ(selection->currentEntry, -1);
    EXPECT_EQ(selection->questionText, EntriesExhaustedText);
    EXPECT_EQ(selection->answerText, u"");
}

TEST_F(SelectionTest, SingleEntryLessonCycle) {
    FillLesson(0, {0});
    selection->PickNextQuestion();
    EXPECT_EQ(selection->currentEntry, 0);
    EXPECT_EQ(selection->questionText, u"q0");
    // Right after it was asked: exhausted, the entry held, on every later pick.
    selection->PickNextQuestion();
    EXPECT_EQ(selection->questionText, EntriesExhaustedText);
    EXPECT_EQ(selection->currentEntry, 0);
    EXPECT_EQ(selection->previousEntry, 0);
    // The score returns to 0, but the entry is still the one asked last, so the pick passes over
    // it again. The change of direction below meets the same rule.
    selection->ResetLesson();
    EXPECT_EQ(selection->questionText, EntriesExhaustedText);
    selection->SetDirection(DirectionBToA);
    EXPECT_EQ(selection->questionText, EntriesExhaustedText);
    EXPECT_EQ(selection->currentEntry, 0);
    // Excellent: none held; after a reset it is asked again, from side B now.
    selection->MarkCurrent(ScoreExcellent);
    EXPECT_EQ(selection->currentEntry, -1);
    // With no entry held when the pick begins, there is none to avoid, and entry 0 can be asked at
    // once.
    selection->ResetLesson();
    EXPECT_EQ(Score(0, 0), 0);
    EXPECT_EQ(std::u16string(course->LessonAt(0)->EntryAt(0)->scoreText), u"0");
    EXPECT_EQ(selection->currentEntry, 0);
    EXPECT_EQ(selection->questionText, u"a0");
    selection->ShowAnswer();
    EXPECT_EQ(selection->answerText, u"q0");
}

TEST_F(SelectionTest, TwoAskableEntriesAlternate) {
    platform::SetRandomSource(nullptr); // the real generator
    // Starts the sequence afresh, so the test sees the same draws in every run.
    platform::ResetRandom();
    FillLesson(0, {0, 100, 50, 100});
    selection->PickNextQuestion();
    int32_t first = selection->currentEntry;
    ASSERT_TRUE(first == 0 || first == 2);
    for (int i = 0; i < 40; ++i) {
        int32_t before = selection->currentEntry;
        // Bad and Average both leave the entry askable. Only the rule against repeating the held
        // entry makes 0 and 2 take turns.
        selection->MarkCurrent(i % 2 == 0 ? ScoreBad : ScoreAverage);
        EXPECT_EQ(selection->currentEntry, before == 0 ? 2 : 0);
    }
}

TEST_F(SelectionTest, AfterALessonChangeTheOldIndexIsAvoidedOnce) {
    FillLesson(0, {0, 0, 0});
    FillLesson(course->AddLesson(u"second"), {0, 0, 0});
    Draws({2}, 3);
    selection->PickNextQuestion();
    ASSERT_EQ(selection->currentEntry, 2);
    course->currentLesson = 1;
    // The selection remembers a bare index, not its lesson. The old index 2 is refused twice in
    // the second lesson before 1 is taken: three draws here and one before make 4.
    Draws({2, 2, 1}, 3);
    selection->PickNextQuestion();
    EXPECT_EQ(selection->previousEntry, 2);
    EXPECT_EQ(selection->currentEntry, 1);
    EXPECT_EQ(draws, 4);
}

TEST_F(SelectionTest, EveryGeneratorValueGivesAnIndexInRange) {
    // Each value from 0 to 32767 is drawn once into a lesson of three askable entries; with no
    // entry held before, every pick takes its first draw.
    FillLesson(0, {0, 0, 0});
    std::vector<int> hits(3);
    for (int r = 0; r <= 32767; ++r) {
        // Drops the held entry. Otherwise a value landing on it would be refused and the next draw
        // would come from the fallback.
        selection->Initialise();
        script.push_back(r);
        selection->PickNextQuestion();
        ASSERT_GE(selection->currentEntry, 0) << r;
        ASSERT_LT(selection->currentEntry, 3) << r;
        ++hits[selection->currentEntry];
    }
    // About 32767 / 3 values for each index; 32767 itself is taken as the last index.
    EXPECT_EQ(hits[0], 10923);
    // Index 1 takes the values 10923 to 21844, which are 10922. Index 0 has 0 to 10922, and index
    // 2 has 21845 to 32766 plus the added 32767.
    EXPECT_EQ(hits[1], 10922);
    EXPECT_EQ(hits[2], 10923);
    selection->Initialise();
    // 32767 * 3 / 32767 is 3, one past the last index, so this value needs the cap.
    script.push_back(32767);
    selection->PickNextQuestion();
    EXPECT_EQ(selection->currentEntry, 2);
}

TEST_F(SelectionTest, MarksAndResetTouchOnlyTheirEntries) {
    FillLesson(0, {0, 0});
    FillLesson(course->AddLesson(u"other"), {100, 50});
    // Only the first pick is scripted; the one after the mark uses the fallback and lands on entry
    // 0.
    Draws({1}, 2);
    selection->PickNextQuestion();
    selection->MarkCurrent(ScoreAverage);
    const Entry* marked = course->LessonAt(0)->EntryAt(1);
    EXPECT_EQ(marked->score, 50);
    EXPECT_EQ(std::u16string(marked->scoreText), u"50");
    // Gives the reset something to clear in an entry that was never marked.
    course->LessonAt(0)->EntryAt(0)->SetScore(100);
    selection->ResetLesson();
    EXPECT_EQ(Score(0, 0), 0);
    EXPECT_EQ(Score(0, 1), 0);
    EXPECT_EQ(Score(1, 0), 100);
    EXPECT_EQ(Score(1, 1), 50);
}

TEST_F(SelectionTest, SetDirectionBringsAnotherEntryFromTheNewSide) {
    FillLesson(0, {0, 0, 0});
    Draws({0}, 3);
    selection->PickNextQuestion();
    selection->ShowAnswer();
    ASSERT_EQ(selection->answerText, u"a0");
    // Index 0 is the entry held and is refused, so the pick goes on to 2.
    Draws({0, 2}, 3);
    selection->SetDirection(DirectionBToA);
    EXPECT_EQ(course->direction, DirectionBToA);
    EXPECT_EQ(selection->currentEntry, 2);
    EXPECT_EQ(selection->questionText, u"a2");
    EXPECT_EQ(selection->answerText, u"");
    EXPECT_EQ(course->modified, 0); // the page sets it, not the selection
}

TEST_F(SelectionTest, NoneSidesShowAsEmptyTexts) {
    course->LessonAt(0)->AddEntry(new Entry(nullptr, nullptr));
    selection->PickNextQuestion();
    EXPECT_EQ(selection->currentEntry, 0);
    EXPECT_EQ(selection->questionText, u"");
    // Filled beforehand, so an empty text afterwards shows that ShowAnswer really wrote it.
    selection->answerText = u"x";
    selection->ShowAnswer();
    EXPECT_EQ(selection->answerText, u"");
}

TEST(RandomGenerator, SameSequenceFromTheStartAndWithinRange) {
    platform::ResetRandom();
    std::vector<int> first;
    std::set<int> seen;
    // About six draws for each of the 32768 possible values, enough for an even generator to miss
    // very few.
    for (int i = 0; i < 200000; ++i) {
        int value = platform::Random();
        ASSERT_GE(value, 0);
        ASSERT_LE(value, 32767);
        if (i < 100)
            first.push_back(value);
        seen.insert(value);
    }
    EXPECT_GT(seen.size(), 32000u); // it reaches nearly every value, not a short cycle
    platform::ResetRandom();
    for (int expected : first)
        ASSERT_EQ(platform::Random(), expected);
}

} // namespace
