// The built program in a terminal taller than 24 rows (tmux): the course list, Edit Lessons'
// lists, the question and the answer and Add Entries' box take the rows it adds, what lies
// below them moves down and the bars stay at the top and the bottom; the screen keeps 80
// columns, centred. A resize lays an open page out again, as a terminal of that size starts it.

#include "tests/e2e/course_folder.h"
#include "tests/terminal/golden_screen.h"
#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

class TallTerminalTest : public CourseFolderTest {
protected:
    void SetUp() override {
        MakeFolder();
        if (IsSkipped() || HasFatalFailure())
            return;
        std::ofstream words(folder / "words.txt");
        for (int i = 1; i <= 40; ++i)
            words << "word" << i << "|Wort" << i << "\n";
        words.close();
        CommandOutput(Tool("import tiere.vkc --lesson Zahlen < words.txt"));
        ASSERT_TRUE(std::filesystem::exists(folder / "tiere.vkc"));
    }
    static int RowsWith(const std::vector<std::string>& rows, const std::string& text) {
        int count = 0;
        for (const std::string& row : rows)
            count += row.find(text) != std::string::npos ? 1 : 0;
        return count;
    }
    // The learning page of tiere, opened from the course list.
    static void OpenPage(const TmuxSession& tmux, size_t bottom) {
        ASSERT_TRUE(tmux.WaitForText("tiere")) << tmux.ScreenText();
        tmux.SendKeys({"Enter"});
        ASSERT_TRUE(tmux.WaitFor([bottom](const std::vector<std::string>& rows) {
            return RowHas(rows, 4, "1. Read the question") && RowHas(rows, bottom, "F2:ok");
        })) << tmux.ScreenText();
    }
};

TEST_F(TallTerminalTest, TheCourseListShowsMoreCourses) {
    // 30 courses: 20 fit between the bars of 24 rows, all of them in 40.
    for (int i = 1; i <= 29; ++i) {
        const std::string name = "kurs" + std::string(i < 10 ? "0" : "") + std::to_string(i);
        std::filesystem::copy_file(folder / "tiere.vkc", folder / (name + ".vkc"));
    }
    {
        // Started at 80 x 24 (20 courses shown), then made taller: the list shows them all,
        // as a terminal started at that size does; and back again. (It ends before the next
        // copy starts, which would hand over to it.)
        TmuxSession small(80, 24, ProgramWithoutDesktop());
        ASSERT_TRUE(small.WaitFor([](const std::vector<std::string>& rows) {
            return RowHas(rows, 22, "kurs20") && RowHas(rows, 23, "F2:quit");
        })) << small.ScreenText();
        const std::vector<std::string> before = small.Screen();
        EXPECT_EQ(RowsWith(before, "kurs"), 20) << small.ScreenText();
        small.Resize(120, 40);
        EXPECT_TRUE(ScreenIsGolden(small, "tall_course_list"));
        small.Resize(80, 24);
        EXPECT_TRUE(small.WaitFor([&](const std::vector<std::string>& rows) {
            return rows == before;
        })) << small.ScreenText();
        small.SendKeys({"F2"});
        ASSERT_TRUE(WaitUntil([&] { return std::filesystem::exists(folder / "status"); }));
    }
    TmuxSession tmux(120, 40, ProgramWithoutDesktop());
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return RowHas(rows, 32, "tiere") && RowHas(rows, 39, "F2:quit");
    })) << tmux.ScreenText();
    EXPECT_EQ(RowsWith(tmux.Screen(), "kurs"), 29) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "tall_course_list"));
    // A tap on a row past the 24 rows' screen opens the course shown there.
    tmux.SendBytes("\x1b[<0;30;33M\x1b[<0;30;33m");
    EXPECT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return RowHas(rows, 0, "tiere.vkc") && RowHas(rows, 4, "1. Read the question");
    })) << tmux.ScreenText();
}

TEST_F(TallTerminalTest, PagesAndDialogsGrowTheirListsAndBoxes) {
    TmuxSession tmux(120, 40, ProgramWithoutDesktop());
    OpenPage(tmux, 39);
    // The question and the answer take 11 rows each instead of 3.
    EXPECT_TRUE(ScreenIsGolden(tmux, "tall_learning_page"));
    // Edit Lessons lists 24 entries of the 40 instead of 12, its buttons below the list.
    tmux.SendKeys({"F10", "Right", "Enter", "Enter"});
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return RowHas(rows, 0, "Edit Lessons") && RowHas(rows, 36, "Add...");
    })) << tmux.ScreenText();
    EXPECT_EQ(RowsWith(tmux.Screen(), "Wort"), 24) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "tall_edit_lessons"));

    // Add Entries' box: 28 rows instead of 12, the hint below it.
    tmux.SendKeys({"a"});
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return RowHas(rows, 0, "Add Entries") && RowHas(rows, 31, "Add entries separated by");
    })) << tmux.ScreenText();
    EXPECT_TRUE(ScreenIsGolden(tmux, "tall_add_entries"));

    // Back on the page, taps on what moved down: Show answer, then Excellent.
    tmux.SendKeys({"Escape"});
    ASSERT_TRUE(tmux.WaitForText("Edit Lessons")) << tmux.ScreenText();
    tmux.SendKeys({"Escape"});
    ASSERT_TRUE(tmux.WaitForText("1. Read the question")) << tmux.ScreenText();
    tmux.SendBytes("\x1b[<0;40;21M\x1b[<0;40;21m");
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return RowHas(rows, 22, "Wort");
    })) << tmux.ScreenText();
    tmux.SendBytes("\x1b[<0;36;37M\x1b[<0;36;37m");
    EXPECT_TRUE(tmux.WaitForText("1 known")) << tmux.ScreenText();
}

TEST_F(TallTerminalTest, AResizeLaysTheOpenPageOutAgain) {
    TmuxSession tmux(80, 24, ProgramWithoutDesktop());
    OpenPage(tmux, 23);
    const std::vector<std::string> small = tmux.Screen();
    // Taller: as a terminal of 120 x 40 starts it (the golden of the test above).
    tmux.Resize(120, 40);
    EXPECT_TRUE(ScreenIsGolden(tmux, "tall_learning_page"));
    // And back: the page of 24 rows again, row for row.
    tmux.Resize(80, 24);
    EXPECT_TRUE(tmux.WaitFor([&](const std::vector<std::string>& rows) { return rows == small; }))
        << tmux.ScreenText();
    // One row short (a multiplexer's pane) from the tall screen: the row above the bottom one
    // gives way, the rest is the page of 24 rows.
    tmux.Resize(120, 40);
    ASSERT_TRUE(ScreenIsGolden(tmux, "tall_learning_page"));
    tmux.Resize(80, 23);
    std::vector<std::string> short_ = small;
    short_.erase(short_.begin() + 22);
    EXPECT_TRUE(tmux.WaitFor([&](const std::vector<std::string>& rows) { return rows == short_; }))
        << tmux.ScreenText();
}

TEST_F(TallTerminalTest, EditLessonsKeepsItsPlaceThroughAResize) {
    TmuxSession tmux(80, 24, ProgramWithoutDesktop());
    OpenPage(tmux, 23);
    tmux.SendKeys({"F10", "Right", "Enter", "Enter"});
    ASSERT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return RowHas(rows, 0, "Edit Lessons") && RowHas(rows, 20, "Add...");
    })) << tmux.ScreenText();
    const std::vector<std::string> small = tmux.Screen();
    EXPECT_EQ(RowsWith(small, "Wort"), 12) << tmux.ScreenText();
    tmux.Resize(120, 40);
    EXPECT_TRUE(ScreenIsGolden(tmux, "tall_edit_lessons"));
    tmux.Resize(80, 24);
    EXPECT_TRUE(tmux.WaitFor([&](const std::vector<std::string>& rows) { return rows == small; }))
        << tmux.ScreenText();
}

} // namespace
