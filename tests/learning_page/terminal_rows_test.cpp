// What the terminal's own rows say on the learning page and its dialogs: the key legend where
// the focus is, the course's progress on the top bar, the brief word after a save, an addition
// or a reset, and help from F1.

#include "page_fixture.h"

#include "platform/deviceshell/help_window.h"
#include "platform/dialogs/item_messages.h"
#include "platform/frontends/headless/headless_frontend.h"

#include <cstdlib>
#include <string>

namespace {

using platform::Key;

const LessonData Animals{u"Animals", {{u"dog", u"Hund"}, {u"cat", u"Katze"}, {u"cow", u"Kuh"}}};

class RowsTest : public PageTest {
protected:
    RowsTest() {
        unsetenv("DISPLAY"); // the help shows inside the program
        unsetenv("WAYLAND_DISPLAY");
    }
    // Runs the program's loop over what was queued.
    void Run() {
        app.Run();
        system.inputEnded = false;
        system.quitPosted = false;
        system.UpdateScreen();
    }
    std::string Line(int row) {
        system.UpdateScreen();
        return platform::ScreenLine(system.Screen(), row);
    }
    void OpenAnimals() {
        WriteCourse("tiere.vkc", {Animals});
        ChooseDocument(PathOf("tiere.vkc"));
    }
    // While the next modal dialog waits, checks the bottom row, then cancels it.
    void CheckModalLegend(std::function<void()> before, const std::vector<std::string>& shown,
                          const std::vector<std::string>& hidden) {
        frontend.QueueStep([this, before, shown, hidden] {
            if (before)
                before();
            frontend.QueueStep([this, shown, hidden] {
                const std::string legend = Line(23);
                for (const std::string& text : shown)
                    EXPECT_NE(legend.find(text), std::string::npos) << text << " in " << legend;
                for (const std::string& text : hidden)
                    EXPECT_EQ(legend.find(text), std::string::npos) << text << " in " << legend;
                platform::SendMessage(platform::ActiveWindow(), platform::Msg::Command, 2, 0);
            });
        });
    }
};

TEST_F(RowsTest, TheLegendNamesWhatTheKeysDoWhereTheFocusIs) {
    // The course list: F2 ends the program, Enter opens the chosen course.
    EXPECT_NE(Line(23).find("Enter:open"), std::string::npos) << Line(23);
    EXPECT_NE(Line(23).find("F2:quit"), std::string::npos) << Line(23);

    OpenAnimals();
    struct Case {
        std::vector<Key> keys;
        std::vector<std::string> shown;
        std::vector<std::string> hidden;
    };
    const Case cases[] = {
        {{}, {"F2:ok", "F10:menu"}, {"F2:quit"}},
        // A push button: Enter presses it, letters press the others.
        {{Key::Tab}, {"Enter:press", "letter:button"}, {}},
        // The open menu bar has the keys.
        {{Key::F10}, {"Enter:choose", "Esc:close"}, {"Tab:next", "letter:button"}},
        {{Key::Escape}, {"F10:menu"}, {"Esc:close"}},
    };
    platform::SetFocus(Item(LearningPage::ShowAnswerId));
    for (const Case& c : cases) {
        for (const Key key : c.keys)
            frontend.QueueKey(key);
        Run();
        const std::string legend = Line(23);
        for (const std::string& text : c.shown)
            EXPECT_NE(legend.find(text), std::string::npos) << text << " in " << legend;
        for (const std::string& text : c.hidden)
            EXPECT_EQ(legend.find(text), std::string::npos) << text << " in " << legend;
    }

    // Add Entries: Enter makes a new line and letters are typed.
    CheckModalLegend({}, {"Enter:new line", "Esc:cancel", "F2:ok"},
                     {"Enter:press", "letter:button"});
    Command(LearningPage::AddEntriesCommand);
    // Edit Lessons undoes nothing on Esc: it closes. Renaming ends with Enter, Esc cancels only
    // the rename and Tab does nothing there.
    CheckModalLegend([this] { frontend.QueueKey(Key::Tab); }, {"Esc:close", "F2:ok"},
                     {"Esc:cancel"});
    Command(LearningPage::EditLessonsCommand);
    CheckModalLegend([this] { frontend.QueueChar(U'r'); }, {"Enter:ok", "Esc:cancel"},
                     {"Enter:new line", "Esc:close", "Tab:next"});
    Command(LearningPage::EditLessonsCommand);
}

TEST_F(RowsTest, TheTopBarTellsTheCourseAndTheLessonsProgressAfterEveryChange) {
    OpenAnimals();
    EXPECT_NE(Line(0).find("tiere.vkc  A -> B  3 entries: 0 known, 3 to learn"), std::string::npos)
        << Line(0);
    struct Step {
        uint16_t command;
        const char* progress;
    };
    const Step steps[] = {
        {LearningPage::ExcellentId, "3 entries: 1 known, 2 to learn"},
        {LearningPage::BadId, "3 entries: 1 known, 2 to learn"},
        {LearningPage::ExcellentId, "3 entries: 2 known, 1 to learn"},
        {LearningPage::ResetCommand, "3 entries: 0 known, 3 to learn"},
    };
    for (const Step& step : steps) {
        Command(step.command);
        EXPECT_NE(Line(0).find(step.progress), std::string::npos) << Line(0);
    }
    EXPECT_NE(Line(23).find("Lesson reset: 3 entries to learn"), std::string::npos) << Line(23);
    // Entries added show at once, and the bottom row says how many.
    AnswerModal(1, [](platform::WindowHandle dialog) {
        platform::SetItemText(dialog, AddEntriesItem::TextBox,
                              u"sun|Sonne\r\nmoon|Mond\r\nno side\r\n");
    });
    Command(LearningPage::AddEntriesCommand);
    EXPECT_NE(Line(0).find("5 entries: 0 known, 5 to learn"), std::string::npos) << Line(0);
    EXPECT_NE(Line(23).find("Added 2 entries, skipped 1 line"), std::string::npos) << Line(23);
    // The next key puts the legend back.
    frontend.QueueKey(Key::Tab);
    Run();
    EXPECT_EQ(Line(23).find("Added"), std::string::npos) << Line(23);
    EXPECT_NE(Line(23).find("F1:help"), std::string::npos) << Line(23);
}

// A question longer than its field: the legend names PgUp and PgDn, which scroll it a row at
// a time wherever the focus is on the page: on a button, and on the lesson box that the page
// opens with, which would otherwise page through its lessons with them.
TEST_F(RowsTest, PgUpAndPgDnScrollALongQuestion) {
    const char16_t* text = u"one\r\ntwo\r\nthree\r\nfour\r\nfive";
    const auto hiddenAbove = [this] {
        return platform::LowWord(static_cast<platform::WParam>(platform::SendMessage(
            Item(LearningPage::QuestionFieldId), platform::EditMsg::HiddenRows, 0, 0)));
    };
    for (const int focus : {LearningPage::ShowAnswerId, LearningPage::LessonBoxId}) {
        SCOPED_TRACE(focus);
        WriteCourse("long.vkc", {{u"Long", {{text, text}}}, {u"Other", {{u"a", u"b"}}}});
        ChooseDocument(PathOf("long.vkc"));
        EXPECT_NE(Line(23).find("PgUp PgDn:scroll"), std::string::npos) << Line(23);
        platform::SetFocus(Item(focus));
        struct Step {
            Key key;
            int above;
        };
        for (const Step step : {Step{Key::PageDown, 1}, Step{Key::PageDown, 2},
                                Step{Key::PageUp, 1}, Step{Key::PageUp, 0}, Step{Key::PageUp, 0}}) {
            frontend.QueueKey(step.key);
            Run();
            EXPECT_EQ(hiddenAbove(), step.above);
        }
        EXPECT_EQ(platform::GetFocus(), Item(focus));
        EXPECT_NE(Line(2).find("Long"), std::string::npos) << Line(2);
    }

    OpenAnimals(); // short entries: no scroll keys to name
    EXPECT_EQ(Line(23).find("PgUp"), std::string::npos) << Line(23);
}

TEST_F(RowsTest, SavesSayWhatHappened) {
    OpenAnimals();
    Command(LearningPage::SaveCommand);
    EXPECT_NE(Line(23).find("Saved tiere.vkc"), std::string::npos) << Line(23);
    dialogs.AnswerSave(PathOf("zoo.vkc"));
    Command(LearningPage::SaveAsCommand);
    EXPECT_NE(Line(23).find("Saved zoo.vkc"), std::string::npos) << Line(23);
    EXPECT_NE(Line(0).find("zoo.vkc  A -> B  3 entries"), std::string::npos) << Line(0);
    dialogs.CancelSave();
    Command(LearningPage::SaveAsCommand);
    EXPECT_NE(Line(23).find("Not saved"), std::string::npos) << Line(23);
}

TEST_F(RowsTest, F1ShowsTheHelpOverTheListThePageAndADialog) {
    const auto helpShows = [] {
        return platform::ActiveWindow() ==
               platform::FindTopLevelWindow(platform::HelpWindowClassName, nullptr);
    };
    // The course list. Each place opens the help at its own section.
    frontend.QueueKey(Key::F1);
    Run();
    EXPECT_TRUE(helpShows());
    EXPECT_NE(Line(1).find("The course list"), std::string::npos) << Line(1);
    frontend.QueueKey(Key::Escape);
    Run();
    EXPECT_EQ(platform::ActiveWindow(), Frame());

    OpenAnimals();
    frontend.QueueKey(Key::F1);
    Run();
    EXPECT_TRUE(helpShows());
    EXPECT_NE(Line(0).find("Varnok Help"), std::string::npos) << Line(0);
    EXPECT_NE(Line(1).find("The learning page"), std::string::npos) << Line(1);
    // Keys go to the help, not to the hidden page: s would show the answer.
    frontend.QueueChar(U's');
    frontend.QueueKey(Key::F2);
    Run();
    EXPECT_EQ(platform::ActiveWindow(), Page());
    EXPECT_EQ(ItemText(LearningPage::AnswerFieldId), u"");

    // In Add Entries: the help closes back to the dialog, which keeps its text.
    frontend.QueueStep([this, helpShows] {
        platform::SetItemText(platform::ActiveWindow(), AddEntriesItem::TextBox, u"sun|Sonne");
        frontend.QueueKey(Key::F1);
        frontend.QueueStep([this, helpShows] {
            EXPECT_TRUE(helpShows());
            EXPECT_NE(Line(1).find("Add Entries"), std::string::npos) << Line(1);
            frontend.QueueKey(Key::Escape);
            frontend.QueueStep([this] {
                EXPECT_NE(Line(0).find("Add Entries"), std::string::npos) << Line(0);
                platform::SendMessage(platform::ActiveWindow(), platform::Msg::Command, 1, 0);
            });
        });
    });
    Command(LearningPage::AddEntriesCommand);
    EXPECT_EQ(course().LessonAt(0)->EntryCount(), 4);

    frontend.QueueStep([this, helpShows] {
        frontend.QueueKey(Key::F1);
        frontend.QueueStep([this, helpShows] {
            EXPECT_TRUE(helpShows());
            EXPECT_NE(Line(1).find("Edit Lessons"), std::string::npos) << Line(1);
            frontend.QueueKey(Key::Escape);
            frontend.QueueStep([] {
                platform::SendMessage(platform::ActiveWindow(), platform::Msg::Command, 1, 0);
            });
        });
    });
    Command(LearningPage::EditLessonsCommand);
}

} // namespace
