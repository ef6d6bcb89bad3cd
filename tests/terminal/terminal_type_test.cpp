/*
 * Checks which terminal types CheckTerminalType accepts and how TerminalTypeRefusal words a
 * refusal. The fixture has tic compile small descriptions, each lacking or adding one thing, into
 * a temporary folder. Every case then points TERMINFO at that folder or unsets it, so one table
 * covers both these descriptions and the system's. TERMINFO belongs to the whole process, so its
 * value is noted before the cases change it.
 */
#include "platform/frontends/terminal/terminal_type.h"

#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace platform {
namespace {

// Terminal descriptions of our own, compiled into a folder that only this test reads.
class TerminalTypeTest : public testing::Test {
protected:
    void SetUp() override {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varnok-terminfo-XXXXXX").string();
        // mkdtemp writes the real name over the X's in place, so it needs a writable buffer, and
        // the name is read only afterwards.
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder_ = pattern;
        // The unnamed stream closes at the end of this statement, so the source is complete when
        // tic reads it. The %i in cup makes positions count from 1: row 4, column 9 becomes
        // ESC[5;10H. vk-paper has both cup and clear, so only hc can get it refused.
        std::ofstream(folder_ / "types.src")
            << "vk-full|addresses and clears, cup=\\E[%i%p1%d;%p2%dH, clear=\\E[H\\E[J,\n"
               "vk-nocup|clears only, clear=\\E[H\\E[J,\n"
               "vk-noclear|addresses only, cup=\\E[%i%p1%d;%p2%dH,\n"
               "vk-paper|a printing terminal, hc, cup=\\E[%i%p1%d;%p2%dH, clear=\\E[H\\E[J,\n";
        const std::string compile = "tic -x -o " + ShellQuote(folder_.string()) + " " +
                                    ShellQuote((folder_ / "types.src").string()) +
                                    " >/dev/null 2>&1";
        if (std::system(compile.c_str()) != 0)
            GTEST_SKIP() << "tic cannot compile terminal descriptions here";
        const char* old = std::getenv("TERMINFO");
        if (old != nullptr)
            old_ = old;
        // Tells an unset variable from one set to an empty text, which old_ alone cannot.
        hadOld_ = old != nullptr;
    }
    void TearDown() override {
        if (hadOld_)
            setenv("TERMINFO", old_.c_str(), 1);
        else
            unsetenv("TERMINFO");
        std::filesystem::remove_all(folder_);
    }

    std::filesystem::path folder_;
    std::string old_;
    bool hadOld_ = false;
};

TEST_F(TerminalTypeTest, RefusesTypesThatCannotShowTheScreens) {
    const struct {
        const char* term;
        bool ours; // from the test's own folder, else from the system's descriptions
        TerminalTypeFit fit;
    } cases[] = {
        {"vk-full", true, TerminalTypeFit::Usable},
        {"vk-nocup", true, TerminalTypeFit::TooSimple},
        {"vk-noclear", true, TerminalTypeFit::TooSimple},
        {"vk-paper", true, TerminalTypeFit::TooSimple},
        {"dumb", false, TerminalTypeFit::TooSimple},
        {"xterm", false, TerminalTypeFit::Usable},
        {"vt100", false, TerminalTypeFit::Usable},
        {"no-such-terminal", false, TerminalTypeFit::Unknown},
        {"", false, TerminalTypeFit::Unknown},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.term);
        if (c.ours)
            setenv("TERMINFO", folder_.c_str(), 1);
        else
            unsetenv("TERMINFO");
        EXPECT_EQ(CheckTerminalType(c.term), c.fit);
    }
    EXPECT_EQ(TerminalTypeRefusal("dumb", TerminalTypeFit::TooSimple),
              "the terminal type \"dumb\" cannot show Varnok: it cannot place the cursor or "
              "clear the screen");
    // Control characters in the name come back as ?: printed raw, this name would set the title of
    // the terminal window.
    EXPECT_EQ(TerminalTypeRefusal("x\x1b]0;t\a", TerminalTypeFit::Unknown),
              "cannot use the terminal type \"x?]0;t?\"");
}

} // namespace
} // namespace platform
