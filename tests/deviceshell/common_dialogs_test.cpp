/*
 * Drives the program's own message box and save dialog by queued keys, text and taps, and reads
 * the results from the text screen. Input is queued first and the dialog is then run modally,
 * taking the queue in order; a queued look is a step in that same queue, so its checks see the
 * screen at that moment and may queue the input that closes the dialog. The save tests work on a
 * real temporary folder and share one record and one buffer, which carries the proposed name in
 * and the chosen path out.
 */
#include "shell_fixture.h"

#include "platform/commdlg/text_wrap.h"
#include "platform/commdlg/window_dialogs.h"
#include "platform/system/utf.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>

using namespace shelltest;

namespace {

// Makes its own dialogs the provider for the time of one test, so that the free functions
// ShowMessageBox and AskSaveFileName end up in them.
class DialogsTest : public ShellTest {
protected:
    DialogsTest() { previous = SetCommonDialogProvider(&dialogs); }
    // Runs before the members are destroyed, so the provider is switched back while the dialogs
    // object still exists.
    ~DialogsTest() override { SetCommonDialogProvider(previous); }

    // Runs a modal dialog to the end of the script.
    template <typename F>
    auto Modal(F run) {
        // An earlier run that used up its input can leave this flag set, and the next dialog would
        // then start with its input already over.
        system.inputEnded = false;
        return run();
    }
    // A look at the screen while the dialog waits.
    void Look(std::function<void()> check) { frontend.QueueStep(std::move(check)); }
    // The whole screen as one string, for texts whose row does not matter and for the output of
    // failed checks.
    std::string Screen() { return ScreenText(system.Screen()); }

    WindowDialogs dialogs;
    CommonDialogProvider* previous = nullptr;
};

} // namespace

TEST(TextWrap, BreaksAtSpacesLongWordsAndLineBreaks) {
    struct Case {
        std::u16string text;
        int width;
        std::vector<std::u16string> lines;
    };
    // Width counts cells, not characters: the three Chinese characters take two cells each, so
    // only two fit in 4. "one two" fills 7 exactly and the space at the break is dropped. A
    // carriage return with a line feed is one break, and an empty text still gives one empty line.
    const Case cases[] = {
        {u"Course save error", 80, {u"Course save error"}},
        {u"one two three", 7, {u"one two", u"three"}},
        {u"abcdefghij", 4, {u"abcd", u"efgh", u"ij"}},
        {u"a\nb\r\nc", 10, {u"a", u"b", u"c"}},
        {u"", 10, {u""}},
        {u"\u4E2D\u6587\u5B57", 4, {u"\u4E2D\u6587", u"\u5B57"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(platform::WrapText(c.text, c.width), c.lines);
}

TEST_F(DialogsTest, MessageBoxIsModalWithOneOkButton) {
    struct Case {
        const char* name;
        std::function<void(HeadlessFrontend&)> close;
    };
    const Case cases[] = {
        {"Enter", [](HeadlessFrontend& f) { f.QueueKey(Key::Enter); }},
        {"Esc", [](HeadlessFrontend& f) { f.QueueKey(Key::Escape); }},
        {"tap on OK", [](HeadlessFrontend& f) { f.QueueClick(40, 13); }},
        {"its letter", [](HeadlessFrontend& f) { f.QueueChar(U'o'); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const WindowHandle page = Page(u"Varnok");
        // Without this flag a step that never ran would let the test pass with none of its checks
        // made.
        bool looked = false;
        Look([&] {
            looked = true;
            EXPECT_EQ(Line(0).substr(0, 9), " Caption ");
            EXPECT_NE(Line(11).find("Course save error"), std::string::npos) << Screen();
            EXPECT_NE(Line(13).find("[   OK   ]"), std::string::npos) << Screen();
            // The box is given no owner, yet the page must be disabled while it is open, and
            // enabled and active again afterwards.
            EXPECT_FALSE(IsWindowEnabled(page));
            // Taps on the page behind the box reach nothing.
            frontend.QueueClick(40, 2);
            // Queued after the tap on the page, so that tap is handled while the box is still
            // open; the empty command list below shows that it had no effect.
            c.close(frontend);
        });
        const int answer =
            Modal([&] { return ShowMessageBox(nullptr, u"Course save error", u"Caption", 0); });
        EXPECT_TRUE(looked);
        EXPECT_EQ(answer, BoxAnswerOk);
        EXPECT_TRUE(IsWindowEnabled(page));
        EXPECT_EQ(ActiveWindow(), page);
        EXPECT_TRUE(Commands().empty());
        DestroyWindow(page);
    }
}

TEST_F(DialogsTest, MessageBoxWrapsALongText) {
    std::u16string text;
    // The last letter tells the words apart: word 0 is "worda", word 12 "wordm" and word 24
    // "wordy". After "wordz" the letters start again at "a".
    for (int i = 0; i < 30; ++i)
        text += u"word" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u" ";
    Look([&] {
        // 30 words of 6 cells: lines of 12 words within the 74 cells inside the margins.
        const std::string screen = Screen();
        // Twelve words take 71 cells without the last space and a thirteenth would need 77, so the
        // lines start at words 0, 12 and 24. The frame character in front ties each match to the
        // start of a line; "worda" also occurs inside the third.
        for (const char* start :
             {"\u2502  worda wordb", "\u2502  wordm wordn", "\u2502  wordy wordz"})
            EXPECT_NE(screen.find(start), std::string::npos) << screen;
        frontend.QueueKey(Key::Enter);
    });
    Modal([&] { return ShowMessageBox(nullptr, text.c_str(), u"Long", 0); });
}

TEST_F(DialogsTest, AQuestionBoxAnswersYesOnlyForYes) {
    struct Case {
        const char* name;
        std::function<void(HeadlessFrontend&)> close;
        int answer;
    };
    // No is the default and also the answer to Esc, so a hasty key never agrees to a replacement.
    const Case cases[] = {
        {"Enter on the default No", [](HeadlessFrontend& f) { f.QueueKey(Key::Enter); },
         BoxAnswerNo},
        {"Esc", [](HeadlessFrontend& f) { f.QueueKey(Key::Escape); }, BoxAnswerNo},
        {"letter n", [](HeadlessFrontend& f) { f.QueueChar(U'n'); }, BoxAnswerNo},
        {"letter y", [](HeadlessFrontend& f) { f.QueueChar(U'y'); }, BoxAnswerYes},
        {"tap on Yes", [](HeadlessFrontend& f) { f.QueueClick(33, 13); }, BoxAnswerYes},
        {"tap on No", [](HeadlessFrontend& f) { f.QueueClick(45, 13); }, BoxAnswerNo},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Look([&] {
            EXPECT_NE(Line(10).find("a.vkc already exists."), std::string::npos) << Screen();
            EXPECT_NE(Line(13).find("Yes"), std::string::npos) << Screen();
            EXPECT_NE(Line(13).find("No"), std::string::npos) << Screen();
            c.close(frontend);
        });
        const int answer = Modal([&] {
            return ShowMessageBox(nullptr, u"a.vkc already exists.\nReplace it?", u"Save As",
                                  BoxYesNo);
        });
        EXPECT_EQ(answer, c.answer);
    }
}

namespace {

// A folder made afresh: "sub/a.vkc", "c.vkc" and "b.txt".
class SaveDialogTest : public DialogsTest {
protected:
    // Builds the folder and a complete record, so a test changes only the fields it is about. The
    // record holds bare pointers to the buffer and the folder text, which are members for that
    // reason and must stay in place while a dialog runs.
    SaveDialogTest() {
        std::string pattern = (std::filesystem::temp_directory_path() / "vk-save-XXXXXX").string();
        // mkdtemp writes the unique name into the pattern itself. The canonical path has symbolic
        // links resolved, so the tests compare against one definite spelling of the folder.
        if (mkdtemp(pattern.data()))
            root = std::filesystem::canonical(pattern).string();
        std::filesystem::create_directories(root + "/sub");
        for (const char* file : {"/sub/a.vkc", "/c.vkc", "/b.txt"})
            std::ofstream(root + file) << "x";
        folder = ToUtf16(root);
        // A description and its pattern, each ended by a null. The literal's own terminator adds
        // the second null that closes the list.
        record.filter = u"Course files (*.vkc)\0*.vkc\0";
        record.fileName = buffer;
        record.fileNameCapacity = 260;
        record.initialFolder = folder.c_str();
        record.title = u"Save Course As";
        record.flags = SaveFlagHideReadOnly;
        record.defaultExtension = u"vkc";
    }
    ~SaveDialogTest() override {
        // With an error code the removal reports a failure here instead of throwing out of the
        // destructor.
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }

    // Can be called several times in one test: each call opens a new dialog, which reads whatever
    // the buffer holds as its proposal.
    bool Save() {
        return Modal([&] { return AskSaveFileName(&record); });
    }
    std::string Chosen() const { return ToUtf8(buffer); }

    std::string root;
    std::u16string folder;
    char16_t buffer[260] = {};
    SaveFileRecord record;
};

} // namespace

TEST_F(SaveDialogTest, ShowsTheFolderItsFoldersAndMatchingFiles) {
    // The parent entry comes first, then folders, then files, from row 4 down. Later tests tap
    // these same rows and the buttons on row 21, so a change of layout shows here first.
    Look([&] {
        EXPECT_EQ(Line(0).substr(0, 16), " Save Course As ");
        EXPECT_NE(Line(2).find("Folder: " + root), std::string::npos) << Screen();
        EXPECT_NE(Line(4).find(" ../"), std::string::npos) << Screen();
        EXPECT_NE(Line(5).find(" sub/"), std::string::npos);
        EXPECT_NE(Line(6).find(" c.vkc"), std::string::npos);
        // The filter leaves this file out, though it is in the folder.
        EXPECT_EQ(Screen().find("b.txt"), std::string::npos);
        EXPECT_NE(Line(19).find("Name:"), std::string::npos);
        EXPECT_NE(Line(21).find("[   OK   ]  [ Cancel ]"), std::string::npos) << Screen();
        frontend.QueueKey(Key::Escape);
    });
    EXPECT_FALSE(Save());
}

TEST_F(SaveDialogTest, TheLegendLeavesLettersToTheNameBeingTyped) {
    Look([&] {
        EXPECT_NE(Line(23).find("Enter:ok"), std::string::npos) << Line(23);
        EXPECT_NE(Line(23).find("Esc:cancel"), std::string::npos) << Line(23);
        // In a question box a letter presses a button; here it has to go into the name, so the
        // legend must not offer letters as shortcuts.
        EXPECT_EQ(Line(23).find("letter:button"), std::string::npos) << Line(23);
        frontend.QueueKey(Key::Escape);
    });
    EXPECT_FALSE(Save());
}

TEST_F(SaveDialogTest, TypedNameGetsTheDefaultExtension) {
    struct Case {
        const char* typed;
        std::string chosen;
    };
    // The extension is added only to a name that has none, and spaces around the name are removed
    // first. "notes.txt" is accepted although the filter does not list such files.
    const Case cases[] = {
        {"course", "/course.vkc"},
        {"notes.txt", "/notes.txt"},
        {"  spaced  ", "/spaced.vkc"},
    };
    for (const Case& c : cases) {
        // The last pass left a full path here, which would otherwise be this pass's proposal.
        buffer[0] = 0;
        frontend.QueueText(c.typed);
        frontend.QueueKey(Key::Enter);
        EXPECT_TRUE(Save()) << c.typed;
        EXPECT_EQ(Chosen(), root + c.chosen);
    }
    // The record's other fields are as the caller left them.
    EXPECT_EQ(record.fileName, buffer);
    EXPECT_EQ(record.fileNameCapacity, 260u);
    EXPECT_EQ(record.initialFolder, folder.c_str());
    EXPECT_EQ(std::u16string(record.title), u"Save Course As");
    EXPECT_EQ(record.flags, SaveFlagHideReadOnly);
    EXPECT_EQ(std::u16string(record.defaultExtension), u"vkc");
}

TEST_F(SaveDialogTest, MovesBetweenFoldersByKeysAndTaps) {
    // Keys: from the name field back to the list, down to "sub", Enter; then a name.
    frontend.QueueKey(Key::BackTab);
    // One step is enough, because the parent entry stands first and "sub" right after it.
    frontend.QueueKey(Key::Down);
    frontend.QueueKey(Key::Enter);
    // Comes after the Enter in the queue, so it sees the folder already changed. "a.vkc" is on row
    // 5 here because "sub" has no folders of its own to list before it.
    Look([&] {
        EXPECT_NE(Line(2).find(root + "/sub"), std::string::npos) << Screen();
        EXPECT_NE(Line(5).find(" a.vkc"), std::string::npos) << Screen();
        frontend.QueueKey(Key::Tab);
        frontend.QueueText("x");
        frontend.QueueKey(Key::Enter);
    });
    EXPECT_TRUE(Save());
    EXPECT_EQ(Chosen(), root + "/sub/x.vkc");

    // Taps: "sub", then "..", then the file "c.vkc", whose name the field takes; then OK.
    buffer[0] = 0;
    // A single tap enters a folder, and each row number counts in the list shown at that moment:
    // row 5 is "sub" in the first folder, row 4 is ".." inside "sub", and row 6 is the file once
    // back.
    frontend.QueueClick(5, 5);
    frontend.QueueClick(5, 4);
    frontend.QueueClick(5, 6);
    frontend.QueueClick(56, 21);
    frontend.QueueChar(U'y'); // c.vkc exists: replace it
    EXPECT_TRUE(Save());
    EXPECT_EQ(Chosen(), root + "/c.vkc");

    // A folder's name typed in the field goes there too.
    buffer[0] = 0;
    frontend.QueueText("sub");
    // Enter on a folder's name opens it and keeps the dialog running. The next text goes into the
    // name field without a Tab and starts a new name, giving "y" and not "suby".
    frontend.QueueKey(Key::Enter);
    frontend.QueueText("y");
    frontend.QueueKey(Key::Enter);
    EXPECT_TRUE(Save());
    EXPECT_EQ(Chosen(), root + "/sub/y.vkc");
}

TEST_F(SaveDialogTest, ProposedPathStartsInItsFolderWithItsName) {
    const std::u16string proposed = folder + u"/sub/a.vkc";
    std::copy(proposed.begin(), proposed.end(), buffer);
    buffer[proposed.size()] = 0;
    // With no initial folder the dialog can only take "sub" from the path in the buffer.
    record.initialFolder = nullptr;
    Look([&] {
        EXPECT_NE(Line(2).find(root + "/sub"), std::string::npos) << Screen();
        EXPECT_NE(Line(19).find("a.vkc"), std::string::npos) << Screen();
        frontend.QueueKey(Key::Enter);
        frontend.QueueChar(U'y'); // a.vkc exists: replace it
    });
    EXPECT_TRUE(Save());
    EXPECT_EQ(Chosen(), root + "/sub/a.vkc");
}

TEST_F(SaveDialogTest, TypingReplacesTheProposedName) {
    const std::u16string proposed = folder + u"/sub/a.vkc";
    std::copy(proposed.begin(), proposed.end(), buffer);
    buffer[proposed.size()] = 0;
    record.initialFolder = nullptr;
    Look([&] {
        // Typing takes the place of the whole proposed name; had it been added at the end, the
        // result would be "a.vkcb". The folder of the proposal is kept.
        frontend.QueueText("b");
        frontend.QueueKey(Key::Enter);
    });
    EXPECT_TRUE(Save());
    EXPECT_EQ(Chosen(), root + "/sub/b.vkc");
}

TEST_F(SaveDialogTest, CancelGivesFalseAndLeavesTheBuffer) {
    // Both ways out, Esc and a tap on Cancel. The typed "new" must stay in the dialog's field, as
    // the caller's buffer is written only when a name is accepted.
    for (bool tap : {false, true}) {
        const std::u16string proposed = u"old";
        std::copy(proposed.begin(), proposed.end(), buffer);
        buffer[proposed.size()] = 0;
        frontend.QueueText("new");
        if (tap)
            frontend.QueueClick(70, 21);
        else
            frontend.QueueKey(Key::Escape);
        EXPECT_FALSE(Save());
        EXPECT_EQ(Chosen(), "old");
    }
}

TEST_F(SaveDialogTest, UnusableNamesKeepTheDialogOpenWithANotice) {
    struct Case {
        std::string typed;
        const char* notice;
    };
    // The last name has 300 characters, more than the 260 the buffer holds, and must be refused
    // rather than cut short.
    const Case cases[] = {
        {"", "Type a file name."},
        {"a/b", "That name cannot be a file name."},
        {"..x/..", "That name cannot be a file name."},
        {std::string(300, 'n'), "That name is too long."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.notice);
        buffer[0] = 0;
        frontend.QueueText(c.typed);
        frontend.QueueKey(Key::Enter);
        // Enter does not close the dialog here, so the step finds it still open with the notice on
        // row 20 and has to close it with Esc.
        Look([&] {
            EXPECT_NE(Line(20).find(c.notice), std::string::npos) << Screen();
            frontend.QueueKey(Key::Escape);
        });
        EXPECT_FALSE(Save());
        EXPECT_EQ(buffer[0], 0);
    }
}

TEST_F(SaveDialogTest, AnExistingFileIsReplacedOnlyWhenTheUserSaysYes) {
    // No returns to the dialog as it was; Cancel then leaves the buffer alone.
    frontend.QueueText("c");
    frontend.QueueKey(Key::Enter);
    // The typed "c" gets its extension before the check for an existing file, so the question is
    // about "c.vkc".
    Look([&] {
        EXPECT_NE(Screen().find("c.vkc already exists."), std::string::npos) << Screen();
        EXPECT_NE(Screen().find("Replace it?"), std::string::npos) << Screen();
        frontend.QueueChar(U'n');
    });
    // Runs after the answer No, when the save dialog is in front again with the typed name in its
    // field.
    Look([&] {
        EXPECT_NE(Line(0).find("Save Course As"), std::string::npos) << Screen();
        EXPECT_NE(Line(19).find("c"), std::string::npos) << Screen();
        frontend.QueueKey(Key::Escape);
    });
    EXPECT_FALSE(Save());
    EXPECT_EQ(buffer[0], 0);

    // Yes gives the name back; a name that does not exist asks nothing.
    frontend.QueueText("c");
    frontend.QueueKey(Key::Enter);
    // The Enter before it has opened the question, so this letter answers it and does not go into
    // the name.
    frontend.QueueChar(U'y');
    EXPECT_TRUE(Save());
    EXPECT_EQ(Chosen(), root + "/c.vkc");
    buffer[0] = 0;
    frontend.QueueText("fresh");
    frontend.QueueKey(Key::Enter);
    EXPECT_TRUE(Save());
    EXPECT_EQ(Chosen(), root + "/fresh.vkc");
}

TEST_F(SaveDialogTest, UnusableRecordsFailAtOnce) {
    // Asked of the provider directly, with no input queued: these calls have to return without
    // opening a dialog. Each record below is a copy of the good one with a single field spoiled,
    // so only that field can be the reason.
    EXPECT_FALSE(dialogs.AskSaveFileName(nullptr));
    SaveFileRecord noBuffer = record;
    noBuffer.fileName = nullptr;
    EXPECT_FALSE(dialogs.AskSaveFileName(&noBuffer));
    SaveFileRecord noRoom = record;
    noRoom.fileNameCapacity = 0;
    EXPECT_FALSE(dialogs.AskSaveFileName(&noRoom));
    SaveFileRecord wrongSize = record;
    wrongSize.recordSize = 12;
    EXPECT_FALSE(dialogs.AskSaveFileName(&wrongSize));
}
