// The learning page's commands through real command messages: what each does to the course's
// modified flag, the save rules as the page meets them, and the page's state afterwards.

#include "page_fixture.h"

#include "editing/edit_lessons_dialog.h"
#include "framework/modeless_list.h"
#include "platform/controls/list_view_calls.h"
#include "platform/core/session_end.h"

#include <fstream>

namespace {

// What a handled command leaves in the course's modified flag.
enum class After { Set, Kept, Cleared };

// One command message and what it should leave behind; id and code are packed into it as a control
// or menu would send them.
struct CommandRow {
    uint16_t id;
    uint16_t code;
    int modal; // 0 none; else the command that ends the modal dialog the command runs
    After after;
};

// The flag is set even when a command changes nothing: About and Add Entries end with 2, and Save
// As is cancelled. Save ends with it set too, although it writes the file. For the lesson box the
// notification code decides: 1 sets the flag, 3 leaves it.
const CommandRow CommandRows[] = {
    {CommandId::Done, 0, 0, After::Cleared}, // a titled course is written when modified
    {PageItem::ShowAnswer, 0, 0, After::Set},
    {PageItem::Bad, 0, 0, After::Set},
    {PageItem::Average, 0, 0, After::Set},
    {PageItem::Excellent, 0, 0, After::Set},
    {PageItem::LessonBox, 1, 0, After::Set},
    {PageItem::LessonBox, 3, 0, After::Kept},
    {CommandId::About, 0, 2, After::Set},
    {CommandId::EditLessons, 0, 1, After::Set},
    {CommandId::AToB, 0, 0, After::Set},
    {CommandId::BToA, 0, 0, After::Set},
    {CommandId::AddEntries, 0, 2, After::Set},
    {CommandId::New, 0, 0, After::Set},
    {CommandId::Save, 0, 0, After::Set},
    {CommandId::SaveAs, 0, 0, After::Set},
    {CommandId::Reset, 0, 0, After::Set},
    {MenuButtonId::File, 0, 0, After::Kept}, // a menu-bar button only opens its popup
};

// Three entries leave another one to ask after a mark. Food has a single entry, so once it is
// current the question can only be "bread".
const LessonData Animals{u"Animals", {{u"dog", u"Hund"}, {u"cat", u"Katze"}, {u"cow", u"Kuh"}}};
const LessonData Food{u"Food", {{u"bread", u"Brot"}}};

} // namespace

// Runs the 17 rows from both flag values, 34 runs in all. Both are needed: from 1 alone, Set and
// Kept would look the same, and from 0 alone, Kept and Cleared would.
TEST_F(PageTest, EveryCommandMarksTheCourseModifiedExceptTheDoneButton) {
    for (const int32_t start : {0, 1}) {
        for (const CommandRow& row : CommandRows) {
            SCOPED_TRACE(testing::Message()
                         << "command " << row.id << " code " << row.code << " modified " << start);
            // Filled again for each row, because a command such as New replaces the course.
            Fill({Animals, Food});
            std::u16string path = PathOf("animals.vkc");
            std::copy(path.begin(), path.end() + 1, course().path);
            page().RefreshLessons();
            platform::ShowWindow(Page(), platform::ShowCommand::Show);
            // Set after the course is filled and the page refreshed, so nothing in the setup can
            // change the starting value.
            course().modified = start;
            dialogs.Clear();
            // The answer has to be queued before the command is sent, because a modal dialog runs
            // its own loop inside that call.
            if (row.modal != 0)
                AnswerModal(static_cast<uint16_t>(row.modal));
            else if (row.id == CommandId::SaveAs)
                dialogs.CancelSave();

            Command(row.id, row.code);

            // Nothing left in the queue means that the modal dialog really opened and used up its
            // answer.
            EXPECT_EQ(frontend.Pending(), 0u);
            // For example, the File button started at 1 should leave 1 and started at 0 should
            // leave 0, while Done should leave 0 from both.
            const int32_t expected =
                row.after == After::Set ? 1 : (row.after == After::Kept ? start : 0);
            EXPECT_EQ(course().modified, expected);
            EXPECT_TRUE(dialogs.boxes.empty());
        }
    }
}

TEST_F(PageTest, MarksStoreScoresAndAskTheNextEntry) {
    Fill({Animals});
    page().RefreshLessons();
    const std::u16string first = ItemText(LearningPage::QuestionFieldId);
    // The test reads which entry was picked instead of assuming one, so it doesn't depend on how
    // the page chooses.
    const int32_t asked = page().selection.currentEntry;
    ASSERT_NE(asked, -1);

    // Showing the answer keeps the same entry: the question stays and the other side, textB,
    // appears.
    Command(LearningPage::ShowAnswerId);
    EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), first);
    EXPECT_EQ(ItemText(LearningPage::AnswerFieldId),
              std::u16string(course().LessonAt(0)->EntryAt(asked)->textB));

    struct {
        uint16_t button;
        int32_t score;
        const char16_t* text;
    } const marks[] = {{PageItem::Bad, 0, u"0"},
                       {PageItem::Average, 50, u"50"},
                       {PageItem::Excellent, 100, u"100"}};
    for (const auto& mark : marks) {
        // Taken before the mark is sent, since the command moves the selection on to another
        // entry.
        const int32_t entry = page().selection.currentEntry;
        ASSERT_NE(entry, -1);
        Command(mark.button);
        EXPECT_EQ(course().LessonAt(0)->EntryAt(entry)->score, mark.score);
        EXPECT_EQ(std::u16string(course().LessonAt(0)->EntryAt(entry)->scoreText), mark.text);
        // There is a different entry to move to in each round: none of the three has reached 100
        // before the last mark, and two others remain after it.
        EXPECT_NE(page().selection.currentEntry, entry) << "the marked entry is avoided";
        EXPECT_EQ(ItemText(LearningPage::AnswerFieldId), u"");
    }
}

TEST_F(PageTest, ExhaustingALessonDisablesTheButtonsAndResetEnablesThem) {
    Fill({Animals});
    page().RefreshLessons();
    // Three marks are enough because an entry at 100 isn't asked again, so each Excellent falls on
    // a new entry.
    for (int i = 0; i < 3; ++i)
        Command(LearningPage::ExcellentId);
    EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), EntriesExhaustedText);
    for (int id : {PageItem::ShowAnswer, PageItem::Excellent, PageItem::Average, PageItem::Bad})
        EXPECT_FALSE(Enabled(id)) << id;

    // Reset puts the scores back to 0, which makes the entries available again and brings the
    // buttons back.
    Command(LearningPage::ResetCommand);
    EXPECT_NE(ItemText(LearningPage::QuestionFieldId), EntriesExhaustedText);
    for (int id : {PageItem::ShowAnswer, PageItem::Excellent, PageItem::Average, PageItem::Bad})
        EXPECT_TRUE(Enabled(id)) << id;
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_EQ(course().LessonAt(0)->EntryAt(i)->score, 0);
}

TEST_F(PageTest, ButtonsFollowTheStateOfTheSelection) {
    // A single entry: after it is marked below Excellent it is held in the exhausted state,
    // and the buttons still act on it.
    Fill({{u"One", {{u"sun", u"Sonne"}}}, {u"Empty", {}}});
    page().RefreshLessons();
    page().UpdateControls();
    EXPECT_TRUE(Enabled(LearningPage::ShowAnswerId));

    // A score of 50 doesn't finish the entry, but it was the one just asked and there is no other,
    // so the exhausted text appears.
    Command(LearningPage::AverageId);
    EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), EntriesExhaustedText);
    // The held index is what sets this apart from a lesson finished with Excellent, where the same
    // text comes with disabled buttons.
    EXPECT_EQ(page().selection.currentEntry, 0);
    for (int id : {PageItem::ShowAnswer, PageItem::Excellent, PageItem::Average, PageItem::Bad})
        EXPECT_TRUE(Enabled(id)) << id;

    // A lesson without entries.
    platform::ComboSelectItem(platform::DialogItem(Page(), LearningPage::LessonBoxId), 1);
    // The test moves the box's selection itself and then sends the notification that makes the
    // page act on it.
    Command(LearningPage::LessonBoxId, platform::ComboNotify::SelectionChanged);
    EXPECT_EQ(course().currentLesson, 1);
    EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), EmptyCourseText);
    for (int id : {PageItem::ShowAnswer, PageItem::Excellent, PageItem::Average, PageItem::Bad})
        EXPECT_FALSE(Enabled(id)) << id;
}

TEST_F(PageTest, DirectionItemsCarryTheCheckMarkAndAskTheOtherSide) {
    Fill({Animals});
    page().RefreshLessons();
    page().UpdateControls();
    EXPECT_TRUE(MenuChecked(LearningPage::AToBCommand));
    EXPECT_FALSE(MenuChecked(LearningPage::BToACommand));

    const int32_t before = page().selection.currentEntry;
    Command(LearningPage::BToACommand);
    EXPECT_EQ(course().direction, DirectionBToA);
    EXPECT_FALSE(MenuChecked(LearningPage::AToBCommand));
    EXPECT_TRUE(MenuChecked(LearningPage::BToACommand));
    // Changing direction asks afresh and avoids the entry that was showing, so the index must
    // differ and the question now comes from textB.
    const int32_t asked = page().selection.currentEntry;
    EXPECT_NE(asked, before);
    EXPECT_EQ(ItemText(LearningPage::QuestionFieldId),
              std::u16string(course().LessonAt(0)->EntryAt(asked)->textB));

    Command(LearningPage::AToBCommand);
    EXPECT_EQ(course().direction, DirectionAToB);
    EXPECT_TRUE(MenuChecked(LearningPage::AToBCommand));
    EXPECT_FALSE(MenuChecked(LearningPage::BToACommand));
}

TEST_F(PageTest, TheLessonBoxListsTheLessonsAndSelectsTheCurrentOne) {
    Fill({Animals, Food});
    // Set directly on the course, so the refresh has to carry it into both the box and the
    // question.
    course().currentLesson = 1;
    page().RefreshLessons();
    EXPECT_EQ(LessonBoxSelection(), 1);
    EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), u"bread");

    // Choosing a lesson refills the box, selects it again and asks from it.
    platform::ComboSelectItem(platform::DialogItem(Page(), LearningPage::LessonBoxId), 0);
    // Cleared just before the command, so the 1 checked below can only come from choosing the
    // lesson.
    course().modified = 0;
    Command(LearningPage::LessonBoxId, platform::ComboNotify::SelectionChanged);
    EXPECT_EQ(course().currentLesson, 0);
    EXPECT_EQ(LessonBoxSelection(), 0);
    EXPECT_EQ(ItemText(LearningPage::AnswerFieldId), u"");
    // Which of the three animals is asked isn't fixed, so the check is only that the question left
    // the Food lesson.
    EXPECT_NE(ItemText(LearningPage::QuestionFieldId), u"bread");
    EXPECT_EQ(course().modified, 1);

    // A box without a selection leaves the current lesson.
    platform::ComboSelectItem(platform::DialogItem(Page(), LearningPage::LessonBoxId), -1);
    // With no row selected the index is -1, which must not be stored as the current lesson.
    Command(LearningPage::LessonBoxId, platform::ComboNotify::SelectionChanged);
    EXPECT_EQ(course().currentLesson, 0);

    // A current lesson outside the list is no lesson: no selection, nothing asked.
    course().currentLesson = 2;
    // Two lessons make 0 and 1 the valid indexes, so 2 is just past the end.
    page().RefreshLessons();
    EXPECT_EQ(LessonBoxSelection(), -1);
    EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), EmptyCourseText);
}

// ---- the save rules as the page meets them ----

TEST_F(PageTest, DoneSavesThenGivesWayToTheBrowser) {
    Fill({Animals});
    page().RefreshLessons();
    platform::ShowWindow(Page(), platform::ShowCommand::Show);
    // Starts with the browser hidden, so finding it visible later shows that Done brought it back.
    app.browser->SetVisible(false);
    course().modified = 1;

    // The course has no path yet, so Done must ask for one. Cancelling has to leave the page, the
    // browser and the flag as they were.
    dialogs.CancelSave();
    Command(LearningPage::DoneCommand);
    EXPECT_EQ(dialogs.saveCalls.size(), 1u);
    EXPECT_TRUE(platform::IsWindowVisible(Page())) << "a cancelled save keeps the page";
    EXPECT_FALSE(platform::IsWindowVisible(Frame()));
    EXPECT_EQ(course().modified, 1);

    const std::u16string path = PathOf("saved.vkc");
    dialogs.AnswerSave(path);
    Command(LearningPage::DoneCommand);
    // The count includes the cancelled call, so the second request is at index 1.
    EXPECT_EQ(dialogs.saveCalls.size(), 2u);
    EXPECT_EQ(dialogs.saveCalls[1].owner, Page());
    EXPECT_TRUE(std::filesystem::exists(folder / "saved.vkc"));
    // The chosen path becomes the course's own, so later saves can write without asking.
    EXPECT_EQ(std::u16string(course().path), path);
    EXPECT_EQ(course().modified, 0);
    EXPECT_FALSE(platform::IsWindowVisible(Page()));
    EXPECT_TRUE(platform::IsWindowVisible(Frame()));
    EXPECT_EQ(platform::ForegroundWindow(), Frame());
    EXPECT_EQ(platform::GetFocus(), app.browser->GetHandle()) << "the list takes the keys";
}

TEST_F(PageTest, SaveLeavesTheCourseModifiedSoDoneWritesAgain) {
    Fill({Animals});
    const std::u16string path = PathOf("again.vkc");
    std::copy(path.begin(), path.end() + 1, course().path);
    course().modified = 1;
    Command(LearningPage::SaveCommand);
    ASSERT_TRUE(std::filesystem::exists(folder / "again.vkc"));
    // The file has been written, yet the flag is 1 again because the command marks the course
    // afterwards.
    EXPECT_EQ(course().modified, 1);

    // Removed so that finding the file again proves a second write.
    std::filesystem::remove(folder / "again.vkc");
    Command(LearningPage::DoneCommand);
    EXPECT_TRUE(std::filesystem::exists(folder / "again.vkc")) << "written without a dialog";
    EXPECT_TRUE(dialogs.saveCalls.empty());
    EXPECT_EQ(course().modified, 0);
}

TEST_F(PageTest, AFailingWriteShowsOneBoxAndKeepsThePage) {
    Fill({Animals});
    const std::u16string path = PathOf("full.vkc");
    std::copy(path.begin(), path.end() + 1, course().path);
    platform::ShowWindow(Page(), platform::ShowCommand::Show);
    course().modified = 1;
    platform::InjectFileFault(platform::FileOperation::Write, 1);

    Command(LearningPage::DoneCommand);
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // The message names only the file, without its folder, followed by the system's error text.
    EXPECT_EQ(dialogs.boxes[0].text, u"Course save error\nfull.vkc: Input/output error");
    EXPECT_EQ(dialogs.boxes[0].caption, u"Varnok");
    EXPECT_TRUE(platform::IsWindowVisible(Page()));
    EXPECT_EQ(std::u16string(course().path), path);
    EXPECT_EQ(course().modified, 1);
    // A failed write must not leave a partial file under the course's name, and the path and flag
    // stay so that the user can try again.
    EXPECT_FALSE(std::filesystem::exists(folder / "full.vkc"));
}

// The window's close button is File > Exit: a save that fails shows its box and the page
// stays (a signal instead keeps the course in a recovery file); one that works ends the run.
TEST_F(PageTest, TheCloseButtonExitsOnlyWhenTheSaveWorks) {
    Fill({Animals});
    const std::u16string path = PathOf("closed.vkc");
    std::copy(path.begin(), path.end() + 1, course().path);
    platform::ShowWindow(Page(), platform::ShowCommand::Show);
    platform::ActivateWindow(Page());
    course().modified = 1;
    platform::InjectFileFault(platform::FileOperation::Write, 1);
    platform::InputEvent close;
    close.kind = platform::InputEvent::Kind::Close;
    // Goes through the input queue and app.Run() instead of a direct command, so the whole route
    // from the close button to the save is covered.
    frontend.Queue(close);
    app.Run();
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    // Only the start is compared here; the full wording with the error text is checked in the
    // failing-write test above.
    EXPECT_TRUE(dialogs.boxes[0].text.starts_with(u"Course save error\nclosed.vkc: "));
    // The page stays on screen as it was, ready for another try.
    EXPECT_TRUE(platform::IsWindowVisible(Page()));
    EXPECT_EQ(platform::ActiveWindow(), Page());
    // The close button must not count as an end request from outside, since that takes the
    // recovery route instead of keeping the page.
    EXPECT_FALSE(platform::EndRequestedFromOutside());
    EXPECT_FALSE(std::filesystem::exists(folder / "closed.vkc"));

    platform::ClearFileFaults();
    // Clears what the first run left in the window system, so the second one begins as a fresh run
    // and takes the queued close.
    system.inputEnded = false;
    system.quitPosted = false;
    frontend.Queue(close);
    app.Run();
    EXPECT_TRUE(std::filesystem::exists(folder / "closed.vkc"));
    EXPECT_EQ(ProgramExiting, 1);
}

TEST_F(PageTest, NewSavesFirstAndKeepsTheOldCourseWhenTheSaveIsCancelled) {
    Fill({Animals});
    course().modified = 1;
    dialogs.CancelSave();
    Command(LearningPage::NewCommand);
    // A cancelled save stops New before it touches anything: the page, the lesson and the flag are
    // all as before.
    EXPECT_TRUE(platform::IsWindowVisible(Page()));
    EXPECT_FALSE(platform::IsWindowVisible(Frame()));
    ASSERT_EQ(course().LessonCount(), 1);
    EXPECT_EQ(std::u16string(course().LessonAt(0)->name), u"Animals");
    EXPECT_EQ(course().modified, 1);

    dialogs.AnswerSave(PathOf("animals.vkc"));
    Command(LearningPage::NewCommand);
    EXPECT_TRUE(std::filesystem::exists(folder / "animals.vkc"));
    ASSERT_EQ(course().LessonCount(), 1);
    // Once the old course is on disk it is replaced by one with a single lesson and no path.
    EXPECT_EQ(std::u16string(course().LessonAt(0)->name), u"Lesson1");
    EXPECT_EQ(course().path[0], u'\0');
}

TEST_F(PageTest, NewRightAfterStartWritesNothingAndShowsTheEmptyCourse) {
    course().modified = 1; // untouched, but marked as every command marks it
    // Sent to the browser's frame, not to the page, so this also checks that the browser passes
    // New on.
    platform::SendMessage(Frame(), platform::Msg::Command,
                          platform::MakeWParam(LearningPage::NewCommand, 0), 0);
    EXPECT_TRUE(dialogs.saveCalls.empty());
    EXPECT_TRUE(platform::IsWindowVisible(Page()));
    EXPECT_FALSE(platform::IsWindowVisible(Frame()));
    EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), EmptyCourseText);
    // New makes one lesson without entries, so the box has a selection although there is nothing
    // to ask. A failed open, by contrast, leaves no lesson and a selection of -1.
    EXPECT_EQ(LessonBoxSelection(), 0);
    for (int id : {PageItem::ShowAnswer, PageItem::Excellent, PageItem::Average, PageItem::Bad})
        EXPECT_FALSE(Enabled(id)) << id;
    EXPECT_EQ(course().modified, 1);
}

TEST_F(PageTest, ExitIsRefusedWhileTheSaveIsCancelled) {
    Fill({Animals});
    course().modified = 1;
    dialogs.CancelSave();
    Command(LearningPage::ExitCommand);
    EXPECT_TRUE(platform::IsWindow(Page()));
    EXPECT_EQ(ProgramExiting, 0);
    EXPECT_EQ(course().modified, 1);
    platform::Message message;
    // The message is looked at only if the poll found one, because otherwise it may not have been
    // filled in.
    EXPECT_FALSE(platform::PollMessage(&message, nullptr, 0, 0, 1) &&
                 message.message == platform::Msg::Quit);
}

TEST_F(PageTest, ExitFromTheBrowserDestroysThePageAndPostsTheQuitMessage) {
    Fill({Animals});
    const std::u16string path = PathOf("exit.vkc");
    std::copy(path.begin(), path.end() + 1, course().path);
    course().modified = 1;
    // Kept from before the exit, because the page object loses its handle when the window is
    // destroyed and the test still has to ask about the old window.
    const platform::WindowHandle window = Page();

    // The browser's done button is the page's Exit.
    platform::SendMessage(Frame(), platform::Msg::Command, platform::MakeWParam(1, 0), 0);
    EXPECT_TRUE(std::filesystem::exists(folder / "exit.vkc"));
    EXPECT_FALSE(platform::IsWindow(window));
    EXPECT_EQ(app.page->handle, nullptr);
    EXPECT_EQ(ProgramExiting, 1);
    EXPECT_EQ(course().modified, 0) << "no command marks the course once the program exits";
    platform::Message message;
    // The wait returns false for the quit message but still fills it in, so its exit code of 0 can
    // be read from wParam.
    EXPECT_FALSE(platform::WaitForMessage(&message, nullptr, 0, 0));
    EXPECT_EQ(message.message, platform::Msg::Quit);
    EXPECT_EQ(message.wParam, 0u);
}

TEST_F(PageTest, AChosenDocumentIsOpenedOnThePage) {
    // The last argument is the current lesson stored in the file; opening it must select lesson 1
    // and ask "bread", not start at lesson 0.
    WriteCourse("words.vkc", {Animals, Food}, 1);
    ChooseDocument(PathOf("words.vkc"));
    EXPECT_TRUE(platform::IsWindowVisible(Page()));
    EXPECT_FALSE(platform::IsWindowVisible(Frame()));
    EXPECT_EQ(platform::ForegroundWindow(), Page());
    EXPECT_EQ(std::u16string(course().path), PathOf("words.vkc"));
    EXPECT_EQ(LessonBoxSelection(), 1);
    EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), u"bread");
    EXPECT_TRUE(Enabled(LearningPage::ShowAnswerId));
    EXPECT_EQ(course().modified, 0) << "the open leaves modified as it was";
    EXPECT_TRUE(dialogs.boxes.empty());
}

TEST_F(PageTest, AChosenDocumentWaitsForTheOldCourseToBeSaved) {
    WriteCourse("words.vkc", {Food});
    Fill({Animals});
    course().modified = 1;

    dialogs.CancelSave();
    ChooseDocument(PathOf("words.vkc"));
    // Even when the save is cancelled the page comes forward, still with the old course on it.
    EXPECT_TRUE(platform::IsWindowVisible(Page()));
    ASSERT_EQ(course().LessonCount(), 1);
    EXPECT_EQ(std::u16string(course().LessonAt(0)->name), u"Animals");

    dialogs.AnswerSave(PathOf("animals.vkc"));
    ChooseDocument(PathOf("words.vkc"));
    // Both files matter: the old course has to be written before the chosen one takes its place.
    EXPECT_TRUE(std::filesystem::exists(folder / "animals.vkc"));
    EXPECT_EQ(std::u16string(course().path), PathOf("words.vkc"));
    EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), u"bread");
}

TEST_F(PageTest, AFileThatCannotBeOpenedLeavesAnEmptyPage) {
    Fill({Animals});
    ChooseDocument(PathOf("missing.vkc"));
    ASSERT_EQ(dialogs.boxes.size(), 1u);
    EXPECT_EQ(dialogs.boxes[0].text,
              u"Course loading error\nmissing.vkc: No such file or directory");
    // The old course is dropped although the new one couldn't be read, so the page doesn't show
    // lessons under a file that failed to open.
    EXPECT_EQ(course().LessonCount(), 0);
    EXPECT_EQ(LessonBoxSelection(), -1);
    EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), EmptyCourseText);
    EXPECT_FALSE(Enabled(LearningPage::ShowAnswerId));
    EXPECT_TRUE(platform::IsWindowVisible(Page()));
}

// ---- the dialogs the page runs ----

TEST_F(PageTest, AddEntriesAddsToTheCurrentLessonAndAsksFromIt) {
    Fill({{u"Empty", {}}});
    page().RefreshLessons();
    // The callback fills in the text while the dialog is open, and command 1 then accepts it.
    AnswerModal(1, [](platform::WindowHandle dialog) {
        platform::SetItemText(dialog, AddEntriesItem::TextBox,
                              u"Dog|Der Hund\r\nCat|Die Katze\r\n");
    });
    Command(LearningPage::AddEntriesCommand);
    // One line makes one entry, split at the bar. The line break at the end adds no third, empty
    // entry.
    ASSERT_EQ(course().LessonAt(0)->EntryCount(), 2);
    const std::u16string question = ItemText(LearningPage::QuestionFieldId);
    EXPECT_TRUE(question == u"Dog" || question == u"Cat") << "asked: " << question.size();
    EXPECT_TRUE(Enabled(LearningPage::ShowAnswerId));
}

TEST_F(PageTest, EntriesAddedToACourseWithoutLessonsShowTheirNewLesson) {
    // New wouldn't do here, since it makes a lesson of its own; a failed open is the way to reach
    // zero lessons.
    ChooseDocument(PathOf("missing.vkc")); // a failed open leaves no lesson
    ASSERT_EQ(course().LessonCount(), 0);
    AnswerModal(1, [](platform::WindowHandle dialog) {
        platform::SetItemText(dialog, AddEntriesItem::TextBox, u"sun|Sonne");
    });
    Command(LearningPage::AddEntriesCommand);
    ASSERT_EQ(course().LessonCount(), 1);
    // With no lesson to add to, the command has to create one, make it current and select it in
    // the box.
    EXPECT_EQ(LessonBoxSelection(), course().currentLesson);
    EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), u"sun");
}

TEST_F(PageTest, EditLessonsRefreshesTheLessonBox) {
    Fill({Animals});
    page().RefreshLessons();
    // Adds the lesson straight to the course behind the dialog, so the box can only learn of it
    // from the refresh after the dialog closes.
    AnswerModal(1, [this](platform::WindowHandle) { course().AddLesson(u"Later"); });
    Command(LearningPage::EditLessonsCommand);
    EXPECT_EQ(course().LessonCount(), 2);
    platform::ComboSelectItem(platform::DialogItem(Page(), LearningPage::LessonBoxId), 1);
    Command(LearningPage::LessonBoxId, platform::ComboNotify::SelectionChanged);
    EXPECT_EQ(course().currentLesson, 1) << "the box lists the lesson added while editing";
}

// The entry asked last is avoided only within its own lesson: after another course, New or
// another lesson (chosen in the lesson box or in Edit Lessons), a lesson of one entry asks
// that entry instead of saying it is exhausted.
TEST_F(PageTest, AOneEntryLessonIsAskedAfterAnotherCourseOrLesson) {
    WriteCourse("one.vkc", {Food});
    // Each route leads from Animals to a lesson of one entry, and asked is that entry's question.
    struct Case {
        const char* route;
        std::function<void()> go;
        const char16_t* asked;
    };
    const Case cases[] = {
        {"opened", [this] { ChooseDocument(PathOf("one.vkc")); }, u"bread"},
        {"new",
         [this] {
             // New alone gives a lesson without entries, so one is added before there is anything
             // to ask.
             Command(LearningPage::NewCommand);
             AnswerModal(1, [](platform::WindowHandle dialog) {
                 platform::SetItemText(dialog, AddEntriesItem::TextBox, u"sun|Sonne");
             });
             Command(LearningPage::AddEntriesCommand);
         },
         u"sun"},
        {"lesson box",
         [this] {
             platform::ComboSelectItem(platform::DialogItem(Page(), LearningPage::LessonBoxId), 1);
             Command(LearningPage::LessonBoxId, platform::ComboNotify::SelectionChanged);
         },
         u"bread"},
        {"edit lessons",
         [this] {
             AnswerModal(1, [](platform::WindowHandle dialog) {
                 // Selecting row 1 and accepting the dialog makes Food the current lesson.
                 platform::ListSelectRow(
                     platform::DialogItem(dialog, EditLessonsDialog::LessonListId), 1);
             });
             Command(LearningPage::EditLessonsCommand);
         },
         u"bread"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.route);
        Fill({Animals, Food});
        page().RefreshLessons();
        // Moves on until entry 0 of Animals is showing. The only entry of the next lesson also has
        // index 0, so a remembered index carried over would wrongly rule it out. Average keeps
        // scores at 50, so the lesson doesn't run out, and the limit of 50 keeps the loop from
        // running on for ever.
        for (int i = 0; i < 50 && page().selection.currentEntry != 0; ++i)
            Command(LearningPage::AverageId);
        ASSERT_EQ(page().selection.currentEntry, 0);
        // The marks above set the flag; clearing it keeps opening a file or New from asking to
        // save first.
        course().modified = 0;
        c.go();
        EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), c.asked);
        // Within a lesson the entry just asked is still not asked again at once.
        if (course().CurrentLesson() != nullptr && course().CurrentLesson()->EntryCount() == 1) {
            // Marked below Excellent, the single entry is still unfinished, so the exhausted text
            // shows that the rule against asking it twice in a row holds within the lesson.
            Command(LearningPage::AverageId);
            EXPECT_EQ(ItemText(LearningPage::QuestionFieldId), EntriesExhaustedText);
        }
    }
}
