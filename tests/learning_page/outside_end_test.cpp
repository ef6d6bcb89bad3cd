// Ending from outside while a modal dialog runs, and another copy's request while it does.

#include "page_fixture.h"

#include "files/course_keep.h"
#include "platform/device/program_run.h"
#include "platform/frontends/headless/headless_frontend.h"

namespace {

const LessonData Animals{u"Animals", {{u"dog", u"Hund"}, {u"cat", u"Katze"}}};

int ScoreSum(const Course& course) {
    int sum = 0;
    for (int32_t i = 0; i < course.LessonCount(); ++i)
        for (int32_t e = 0; e < course.LessonAt(i)->EntryCount(); ++e)
            sum += course.LessonAt(i)->EntryAt(e)->score;
    return sum;
}

TEST_F(PageTest, EndedFromOutsideUnderADialogTheCourseIsSavedAsExitWould) {
    WriteCourse("words.vkc", {Animals});
    ChooseDocument(PathOf("words.vkc"));
    Command(LearningPage::ExcellentId);
    ASSERT_EQ(course().modified, 1);
    // The terminal closes while Edit Lessons waits: every loop ends, nothing is asked.
    frontend.QueueStep([this] {
        platform::InputEvent end;
        end.kind = platform::InputEvent::Kind::End;
        frontend.Queue(end);
    });
    Command(LearningPage::EditLessonsCommand);
    app.Run();
    EXPECT_EQ(app.ExitInstance(), 0);

    Course saved;
    ASSERT_EQ(saved.Read(PathOf("words.vkc").c_str()), ReadResult::Loaded);
    EXPECT_EQ(ScoreSum(saved), 100);
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder),
                            std::filesystem::directory_iterator()),
              1)
        << "no dialog, no recovery file";
}

TEST_F(PageTest, AScriptThatEndsSavesNothing) {
    WriteCourse("words.vkc", {Animals});
    ChooseDocument(PathOf("words.vkc"));
    Command(LearningPage::ExcellentId);
    app.Run(); // the script is used up: a quit, not an end from outside
    EXPECT_EQ(app.ExitInstance(), 0);
    Course saved;
    ASSERT_EQ(saved.Read(PathOf("words.vkc").c_str()), ReadResult::Loaded);
    EXPECT_EQ(ScoreSum(saved), 0);
}

// Another copy asks for the window titled "Varnok" while Edit Lessons runs: the dialog comes
// forward, and the disabled page takes no tap or key even when it is active.
TEST_F(PageTest, AnotherCopysRequestBringsTheModalDialogForward) {
    WriteCourse("words.vkc", {Animals});
    ChooseDocument(PathOf("words.vkc"));
    platform::WindowHandle dialog = nullptr;
    frontend.QueueStep([&] {
        dialog = platform::ActiveWindow();
        ASSERT_NE(dialog, Page());
        ASSERT_FALSE(platform::IsWindowEnabled(Page()));
        EXPECT_TRUE(platform::BringTitledWindowForward(u"Varnok"));
        EXPECT_EQ(platform::ActiveWindow(), dialog);

        // Even active, the disabled page's menu bar opens nothing.
        platform::ActivateWindow(Page());
        frontend.QueueClick(2, 23); // "File"
    });
    frontend.QueueStep([&] {
        system.UpdateScreen();
        const std::string screen = platform::ScreenText(system.Screen());
        EXPECT_EQ(screen.find("Save As"), std::string::npos) << screen;
        // File > New by keys, from a closed menu.
        frontend.QueueKey(platform::Key::Escape);
        frontend.QueueKey(platform::Key::F10);
        frontend.QueueKey(platform::Key::Enter);
        frontend.QueueKey(platform::Key::F1);
    });
    frontend.QueueStep([&] {
        EXPECT_EQ(course().LessonAt(0)->EntryCount(), 2) << "File > New ran under the dialog";
        platform::SendMessage(dialog, platform::Msg::Command, platform::MakeWParam(2, 0), 0);
    });
    Command(LearningPage::EditLessonsCommand);
    EXPECT_EQ(platform::ActiveWindow(), Page());
    EXPECT_EQ(course().LessonAt(0)->EntryCount(), 2);
}

} // namespace
