// The session's rules with its questions answered by a script: no window system exists in this
// test, so a rule that reached for a dialog instead of its prompts could not pass.

#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"
#include "session/session.h"
#include "session/session_prompts.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each UTF-16 unit below 0x80 is kept and each other unit becomes one '?', so a surrogate pair
// gives two. The results are only compared with ASCII texts.
std::string Narrow(const std::u16string& text) {
    std::string narrow;
    for (char16_t c : text)
        narrow += c < 0x80 ? static_cast<char>(c) : '?';
    return narrow;
}

// Answers from a script and writes down every question, in order: "name <proposal>",
// "replace <path>", "error save|load <path>: <reason>".
class ScriptedPrompts : public SessionPrompts {
public:
    // The same buffer brings the proposal in and takes the answer out, so the proposal is written
    // down before the answer overwrites it.
    bool AskFileName(char16_t* name, size_t capacity) override {
        asked.push_back("name " + Narrow(name));
        if (fileName.empty())
            return false;
        const std::u16string answer = fileName.u16string();
        // An answer needs one unit more for its closing zero: a capacity of 5 takes at most 4
        // units. A longer answer leaves the buffer alone and counts as a cancelled question.
        if (answer.size() >= capacity)
            return false;
        std::copy(answer.begin(), answer.end(), name);
        name[answer.size()] = 0;
        return true;
    }
    bool MayReplaceChanged(const char16_t* path) override {
        asked.push_back("replace " + Narrow(path));
        return replace;
    }
    void ShowError(SessionError error, const char16_t* path,
                   const std::u16string& reason) override {
        asked.push_back(std::string("error ") +
                        (error == SessionError::CourseSave ? "save " : "load ") + Narrow(path) +
                        ": " + Narrow(reason));
    }

    fs::path fileName; // empty: the learner cancels
    bool replace = false;
    std::vector<std::string> asked;
};

// Gives each test a string heap, a temporary folder and scripted prompts. A test makes its
// sessions through Start, one for each case, and sets the answers in prompts before it calls the
// course.
class SessionRulesTest : public testing::Test {
protected:
    void SetUp() override {
        StringHeap::Create();
        // mkdtemp writes the chosen name over the X's in place, so the pattern has to be a string
        // of its own that can be changed.
        std::string pattern = (fs::temp_directory_path() / "varnok-session-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        // Journals of saves written in place stay in the test's folder.
        setenv("XDG_STATE_HOME", (folder / "state").c_str(), 1);
    }
    void TearDown() override {
        // The session must go while the string heap still exists. This also covers a test that a
        // failed ASSERT ended before its own reset.
        session.reset();
        unsetenv("XDG_STATE_HOME");
        fs::remove_all(folder);
        StringHeap::Destroy();
    }

    // A fresh session whose course has lesson "L" with one entry, changed.
    Course& Start() {
        // The new session is built before the assignment destroys an old one. Tests reset the
        // session at the end of each case, so two never exist at once.
        session = std::make_unique<Session>(prompts);
        Course& course = session->course;
        course.LessonAt(0)->AddEntry(new Entry(u"a", u"b"));
        // Set by hand so that a later 0 can only come from the call under test.
        course.modified = 1;
        return course;
    }
    // A file that cannot be opened reads as an empty string, the same as an empty file. The save
    // test relies on this where no t.vkc exists.
    std::string Read(const std::string& name) const {
        std::ifstream in(folder / name, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    void Write(const std::string& name, const std::string& bytes) const {
        // The temporary stream closes at the end of the statement, so the bytes are in the file
        // before the caller goes on.
        std::ofstream(folder / name, std::ios::binary) << bytes;
    }
    std::string P(const std::string& name) const { return (folder / name).string(); }

    fs::path folder;
    ScriptedPrompts prompts;
    // Declared after prompts and so destroyed before it, since the session is built on those
    // prompts.
    std::unique_ptr<Session> session;
};

// Each case brings a course into its starting state, saves it once, and then compares the
// questions asked, the path, the changed mark and the files. A save that did not happen must leave
// the last three as they were.
TEST_F(SessionRulesTest, SaveAsksForANameOrToReplaceAChangedFileAndReportsAFailedWrite) {
    enum Before { Untitled, Titled, TitledChangedOnDisk };
    struct Case {
        const char* what;
        Before before;
        bool askName;
        const char* answer; // the name chosen; null: cancelled
        bool replace;
        bool result;
        std::vector<std::string> asked; // "@" stands for the folder
        const char* written;            // the file holding the course after; null: none
    };
    const Case cases[] = {
        {"untitled asks", Untitled, false, "a.vkc", false, true, {"name "}, "a.vkc"},
        {"untitled cancelled", Untitled, false, nullptr, false, false, {"name "}, nullptr},
        {"titled writes unasked", Titled, false, nullptr, false, true, {}, "t.vkc"},
        {"save as proposes the name",
         Titled,
         true,
         "b.vkc",
         false,
         true,
         {"name @/t.vkc"},
         "b.vkc"},
        {"changed on disk, kept",
         TitledChangedOnDisk,
         false,
         nullptr,
         false,
         false,
         {"replace @/t.vkc"},
         nullptr},
        {"changed on disk, replaced",
         TitledChangedOnDisk,
         false,
         nullptr,
         true,
         true,
         {"replace @/t.vkc"},
         "t.vkc"},
        {"a failed write is reported",
         Untitled,
         false,
         "no-folder/c.vkc",
         false,
         false,
         {"name ", "error save @/no-folder/c.vkc: No such file or directory"},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Course& course = Start();
        if (c.before != Untitled) {
            // An untitled course asks for its name even with askName false, so this answer is what
            // titles it t.vkc. That save clears the changed mark, which is then set again for the
            // save under test.
            prompts.fileName = folder / "t.vkc";
            ASSERT_TRUE(course.Save(false));
            course.modified = 1;
        }
        if (c.before == TitledChangedOnDisk) {
            // Written under another name and renamed over t.vkc, so the path leads to a different
            // file and not to the course's own file with new bytes.
            Write("theirs", "another program's file");
            fs::rename(folder / "theirs", folder / "t.vkc");
        }
        // Taken after the setup and just before the save under test: the course's first save, the
        // other program's text, or an empty string for an untitled course.
        const std::string theirs = Read("t.vkc");
        const std::u16string pathBefore = course.path;
        // Drops the name question of the setup save, so that the list holds only what the save
        // under test asks.
        prompts.asked.clear();
        // A null answer becomes an empty path, which AskFileName takes as cancelling.
        prompts.fileName = c.answer != nullptr ? folder / c.answer : fs::path();
        prompts.replace = c.replace;

        EXPECT_EQ(course.Save(c.askName), c.result);

        std::vector<std::string> asked;
        // A copy, because the table is const. A row without '@', such as "name ", passes through
        // unchanged.
        for (std::string question : c.asked) {
            if (const size_t at = question.find('@'); at != std::string::npos)
                question.replace(at, 1, folder.string());
            asked.push_back(question);
        }
        EXPECT_EQ(prompts.asked, asked);
        if (c.written != nullptr) {
            EXPECT_EQ(std::u16string(course.path), (folder / c.written).u16string());
            EXPECT_EQ(course.modified, 0);
            // The length 4 is given because the bytes include zeros: without it the string would
            // end after the first byte. Searching backwards from position 0 can match only at the
            // start of the file, so this is a prefix check.
            EXPECT_EQ(Read(c.written).rfind(std::string("\x01\x00\x02\x00", 4), 0), 0u)
                << "a course file";
        } else {
            EXPECT_EQ(std::u16string(course.path), pathBefore);
            EXPECT_EQ(course.modified, 1);
            EXPECT_EQ(Read("t.vkc"), theirs); // whatever was there stays
        }
        // The next case must find none of these files, or an untitled save could meet one left
        // here. Removing a name that does not exist is no error.
        session.reset();
        for (const char* name : {"a.vkc", "b.vkc", "t.vkc"})
            fs::remove(folder / name);
    }
}

// Both cases show exactly one error, but the results differ: a missing file gives false, while a
// file that is there but holds no course gives true. The result alone therefore does not tell
// whether a course was loaded.
TEST_F(SessionRulesTest, OpenReportsWhatFailedWithThePathAndTheReason) {
    Write("notes.vkc", "not a course");
    struct Case {
        const char* name;
        bool result;
        const char* error; // what the learner is told
    };
    const Case cases[] = {
        {"missing.vkc", false, "error load @/missing.vkc: No such file or directory"},
        {"notes.vkc", true, "error load @/notes.vkc: not a course file"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Course& course = Start();
        // Start marks the course changed. Here it must count as unchanged, so that unsaved work
        // plays no part in what Open asks.
        course.modified = 0;
        prompts.asked.clear();
        EXPECT_EQ(course.Open((folder / c.name).u16string().c_str()), c.result);
        std::string error = c.error;
        error.replace(error.find('@'), 1, folder.string());
        // The whole list is compared, so an extra question or a second error fails too.
        EXPECT_EQ(prompts.asked, std::vector<std::string>{error});
        EXPECT_EQ(course.path[0], u'\0') << "a file that did not load is never the course's";
        session.reset();
    }
}

} // namespace
