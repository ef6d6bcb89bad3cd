// Drives the demo program in a real terminal (tmux) and reads its screen.

#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Assignments for env. DemoCommand puts them in unquoted, so the shell splits them at the space.
const std::string TrueColour = "TERM=tmux-256color COLORTERM=truecolor";

std::string Demo() {
    return std::string(VARNOK_BINARY_DIR) + "/termdemo";
}

// Runs the demo, then tells how it ended and the terminal's line settings, and stays.
std::string DemoCommand(const std::string& env, const std::string& pidFile = "/dev/null") {
    // The exec keeps the shell's process id, so the number written by echo $$ is the demo's own,
    // and a signal sent to it reaches the demo rather than a shell around it.
    std::string inner =
        "echo $$ > " + ShellQuote(pidFile) + "; exec env " + env + " " + ShellQuote(Demo());
    // The outer shell outlives the demo and prints its status; a death by signal n shows as 128 +
    // n. The stty output is split into one setting a line, and grep -x keeps just the four named,
    // with or without a minus, so that echoe or echok do not match echo. The sleep keeps the
    // window open for reading.
    return "sh -c " + ShellQuote(inner) +
           "; echo \"exit=$?\"; echo \"tty: $(stty -a | tr ' ;' '\\n\\n' | "
           "grep -xE -- '-?(icrnl|isig|icanon|echo)' | tr '\\n' ' ')\"; sleep 600";
}

class TerminalTest : public testing::Test {
protected:
    // A skip in SetUp also keeps the test's body from running, so no session is started without
    // tmux.
    void SetUp() override {
        if (!TmuxSession::Available())
            GTEST_SKIP() << "tmux is not installed";
    }
};

// A text shorter than the prefix gives false, as compare then sets all of it against the longer
// prefix.
bool StartsWith(const std::string& text, const std::string& prefix) {
    return text.compare(0, prefix.size(), prefix) == 0;
}

TEST_F(TerminalTest, ShowsTextWideCharactersAndPlaceholders) {
    TmuxSession tmux(80, 24, DemoCommand(TrueColour));
    ASSERT_TRUE(tmux.WaitForText("ready")) << tmux.ScreenText();
    std::vector<std::string> rows = tmux.Screen();
    // The rows are read by index from here on and a failed capture yields none, so this has to end
    // the test.
    ASSERT_GE(rows.size(), 24u);
    EXPECT_TRUE(StartsWith(rows[0], " Terminal demo: q quits")) << rows[0];
    // A continuation cell sent as a space of its own would show as a gap between 日 and 本.
    EXPECT_TRUE(StartsWith(rows[2], " Scripts: Grüße Привет Γειά 日本語 😀 end")) << rows[2];
    EXPECT_TRUE(StartsWith(rows[3], " Control: [␇]")) << rows[3];
    EXPECT_TRUE(StartsWith(rows[4], " [ Button ]")) << rows[4];
    EXPECT_TRUE(StartsWith(rows[6], "GHIJKLMNOPQRSTUVWXYZABCDEF")) << rows[6];
}

TEST_F(TerminalTest, ColoursFollowTheTerminalsDepth) {
    struct Case {
        std::string env;
        std::vector<std::string> present;
        std::vector<std::string> absent;
    };
    // Each case also names the sequences of the other depths as absent, so a terminal is not sent
    // colours it did not announce. The 256-colour index for 204,204,255 is 16 + 36*4 + 6*4 + 5 =
    // 189, the colour cube's nearest entry (215,215,255).
    const Case cases[] = {
        {TrueColour, {"48;2;204;204;255", "48;2;192;176;176"}, {"48;5;"}},
        {"TERM=tmux-256color", {"48;5;189m", "48;5;249m", "38;5;16m"}, {"48;2;"}},
        // Eight colours: page and buttons are white, the text black.
        {"TERM=screen", {"[47m", "[30m"}, {"48;2;", "48;5;"}},
        // No colours: the pattern's light text on dark colours is reversed.
        {"TERM=vt100", {"[7m"}, {"48;", "[47m"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        TmuxSession tmux(80, 24, DemoCommand(c.env));
        ASSERT_TRUE(tmux.WaitForText("ready")) << tmux.ScreenText();
        // Colours are in the capture only when escapes are asked for; the plain text would match
        // nothing here.
        std::string screen = tmux.ScreenText(true);
        for (const std::string& text : c.present)
            EXPECT_NE(screen.find(text), std::string::npos) << text;
        for (const std::string& text : c.absent)
            EXPECT_EQ(screen.find(text), std::string::npos) << text;
    }
}

TEST_F(TerminalTest, FewColourPairsStillDrawTheWholeScreen) {
    // A 256-colour terminal with 15 usable pairs: the demo's pattern needs far more, so the
    // pairs are started afresh and the rest take the nearest pairs.
    std::string dir = testing::TempDir() + "varnok-terminfo-" + std::to_string(getpid());
    std::string source = dir + ".src";
    // The temporary stream is closed at the end of the statement, so the file is complete before
    // tic reads it. pairs#16 stands before use= and so wins over the inherited value; pair 0 is
    // kept for the default colours, which leaves 15.
    std::ofstream(source) << "vk-fewpairs|256 colours and few pairs,\n\tpairs#16, "
                             "use=tmux-256color,\n";
    // The entry is compiled into a folder of its own, which the demo finds through TERMINFO, so
    // the user's terminal descriptions are not touched.
    ASSERT_EQ(std::system(("mkdir -p " + ShellQuote(dir) + " && tic -x -o " + ShellQuote(dir) +
                           " " + ShellQuote(source) + " 2>/dev/null")
                              .c_str()),
              0);
    TmuxSession tmux(80, 24, DemoCommand("TERMINFO=" + ShellQuote(dir) + " TERM=vk-fewpairs"));
    ASSERT_TRUE(tmux.WaitForText("ready")) << tmux.ScreenText();
    EXPECT_NE(tmux.ScreenText(true).find("48;5;189m"), std::string::npos);
    // The key changes the status row and so makes the demo draw again. The rows checked afterwards
    // show that this update left the text elsewhere as it was.
    tmux.SendKeys({"x"});
    EXPECT_TRUE(tmux.WaitForText("#1 key Char U+0078")) << tmux.ScreenText();
    std::vector<std::string> rows = tmux.Screen();
    ASSERT_GE(rows.size(), 24u);
    EXPECT_TRUE(StartsWith(rows[2], " Scripts: Grüße Привет Γειά 日本語 😀 end")) << rows[2];
    EXPECT_TRUE(StartsWith(rows[19], "TUVWXYZABCDEF")) << rows[19];
    std::system(("rm -rf " + ShellQuote(dir) + " " + ShellQuote(source)).c_str());
}

TEST_F(TerminalTest, DecodesKeysClicksAndPastes) {
    TmuxSession tmux(80, 24, DemoCommand("TERM=tmux-256color"));
    ASSERT_TRUE(tmux.WaitForText("ready")) << tmux.ScreenText();
    struct Case {
        std::vector<std::string> keys;
        std::string expected;
    };
    const Case cases[] = {
        {{"Enter"}, "key Enter"},
        {{"Tab"}, "key Tab"},
        {{"BTab"}, "key BackTab +shift"},
        {{"Escape"}, "key Escape"},
        {{"BSpace"}, "key Backspace"},
        {{"DC"}, "key Delete"},
        {{"IC"}, "key Insert"},
        {{"Up"}, "key Up"},
        {{"Down"}, "key Down"},
        {{"Left"}, "key Left"},
        {{"Right"}, "key Right"},
        {{"Home"}, "key Home"},
        {{"End"}, "key End"},
        {{"PPage"}, "key PageUp"},
        {{"NPage"}, "key PageDown"},
        {{"F1"}, "key F1"},
        {{"F4"}, "key F4"},
        {{"F5"}, "key F5"},
        {{"F10"}, "key F10"},
        {{"F12"}, "key F12"},
        {{"C-a"}, "key Char U+0061 +ctrl"},
        {{"C-c"}, "key Char U+0063 +ctrl"},
        {{"M-x"}, "key Char U+0078 +alt"},
        {{"C-Up"}, "key Up +ctrl"},
        {{"S-Left"}, "key Left +shift"},
        {{"x"}, "key Char U+0078"},
        {{"ü"}, "key Char U+00FC"},
        {{"日"}, "key Char U+65E5"},
    };
    // The demo numbers its events, and the count here runs along with it. A status left from the
    // key before cannot pass for the new one, and a lost or doubled event makes the next checks
    // fail too.
    int count = 0;
    for (const Case& c : cases) {
        tmux.SendKeys(c.keys);
        std::string status = "#" + std::to_string(++count) + " " + c.expected;
        // The whole row is compared, so a modifier too many is also a failure.
        EXPECT_TRUE(tmux.WaitFor([&](const std::vector<std::string>& rows) {
            return rows.size() >= 24 && rows[23] == " " + status;
        })) << c.keys[0]
            << ": " << tmux.Screen().back();
    }

    // A press of the left button in the extended mouse report, at column 11, row 6.
    tmux.SendBytes("\x1b[<0;11;6M\x1b[<0;11;6m");
    // Mouse reports count from 1 and the demo's cells from 0, so 11;6 arrives as 10,5. The
    // release, the report ending in m, must not count as an event, since the paste below expects
    // the very next number.
    EXPECT_TRUE(tmux.WaitForText("#" + std::to_string(++count) + " click 10,5"))
        << tmux.ScreenText();

    // 300 line ends and a last line without one make 301 lines. The size is 5896 bytes, more than
    // the number of characters, since each Cyrillic letter takes two. A single event for all of it
    // shows that the text was not read as separate keys.
    std::string text;
    for (int line = 1; line <= 300; ++line)
        text += "Wort " + std::to_string(line) + "|слово\n";
    text += "last";
    tmux.Paste(text);
    EXPECT_TRUE(tmux.WaitForText("#" + std::to_string(++count) + " paste " +
                                 std::to_string(text.size()) + " bytes 301 lines"))
        << tmux.ScreenText();
}

TEST_F(TerminalTest, CentresInALargeTerminalAndWaitsOutASmallOne) {
    TmuxSession tmux(100, 30, DemoCommand(TrueColour));
    // A terminal taller than the screen is told first, so that a screen can take its rows;
    // this one keeps 24 and stays centred.
    ASSERT_TRUE(tmux.WaitForText("#1 resize 100x30")) << tmux.ScreenText();
    // Centring gives the offsets 10 and 3, so the demo's row 0 is terminal row 3. The eleven
    // spaces are the ten columns of margin and the blank with which the demo's own row begins.
    std::vector<std::string> rows = tmux.Screen();
    ASSERT_GE(rows.size(), 30u);
    EXPECT_TRUE(StartsWith(rows[3], "           Terminal demo")) << rows[3];
    EXPECT_TRUE(StartsWith(rows[5], "           Scripts:")) << rows[5];

    // Outside the screen nothing happens; inside, the click comes in screen cells.
    tmux.SendBytes("\x1b[<0;3;2M");
    // Column 61, row 13 is cell 60,12 counted from 0, and without the offsets 10 and 3 that is
    // 50,9. The number #2 follows directly on the resize, so the click before this one was not
    // counted.
    tmux.SendBytes("\x1b[<0;61;13M");
    EXPECT_TRUE(tmux.WaitForText("#2 click 50,9")) << tmux.ScreenText();

    tmux.Resize(70, 20);
    EXPECT_TRUE(
        tmux.WaitForText("Varnok needs a terminal of at least 80 x 23; this one is 70 x 20"))
        << tmux.ScreenText();
    // The notice must replace the old screen, not be written over parts of it.
    EXPECT_EQ(tmux.ScreenText().find("Scripts:"), std::string::npos) << tmux.ScreenText();

    tmux.Resize(80, 24);
    // The size, the redrawn text and the new event are looked for in one capture, because the
    // resize and the redraw that follows it do not happen at once.
    EXPECT_TRUE(tmux.WaitFor([](const std::vector<std::string>& rows) {
        return rows.size() == 24 && StartsWith(rows[2], " Scripts:") &&
               rows[23].find("resize 80x24") != std::string::npos;
    })) << tmux.ScreenText();
}

TEST_F(TerminalTest, StartsInATooSmallTerminalWithAWrappedNotice) {
    TmuxSession tmux(40, 10, DemoCommand(TrueColour));
    // These 35 characters fit in the first row of 40. The full sentence does not, so waiting for
    // it in a single row would time out.
    ASSERT_TRUE(tmux.WaitForText("Varnok needs a terminal of at least")) << tmux.ScreenText();
    std::string joined;
    // With the centring blanks removed and the rows joined by single spaces, the sentence reads
    // the same wherever it was wrapped.
    for (const std::string& row : tmux.Screen()) {
        size_t start = row.find_first_not_of(' ');
        if (start != std::string::npos)
            joined += row.substr(start) + " ";
    }
    EXPECT_NE(joined.find("Varnok needs a terminal of at least 80 x 23; this one is 40 x 10"),
              std::string::npos)
        << joined;
}

TEST_F(TerminalTest, RestoresTheTerminalHoweverTheProgramEnds) {
    struct Case {
        const char* how;
        int signal; // sent to the demo; 0: a key instead
        const char* key;
        int exitCode;
    };
    // The expected codes are those a shell reports for a death by signal: SIGTERM is 15, which
    // gives 143. So the demo must restore the terminal and still end as if by the signal.
    const Case cases[] = {
        {"quit key", 0, "q", 0},
        {"abort", 0, "A", 128 + SIGABRT},
        {"terminate signal", SIGTERM, nullptr, 128 + SIGTERM},
        {"interrupt signal", SIGINT, nullptr, 128 + SIGINT},
        {"hang-up signal", SIGHUP, nullptr, 128 + SIGHUP},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        std::string pidFile =
            testing::TempDir() + "varnok-demo-" + std::to_string(getpid()) + ".pid";
        // The name is the same for each case, so a file left from the case before would hand over
        // the id of a demo that has already ended.
        std::remove(pidFile.c_str());
        TmuxSession demo(80, 24, DemoCommand(TrueColour, pidFile));
        ASSERT_TRUE(demo.WaitForText("ready")) << demo.ScreenText();
        // Alternate screen, mouse reporting and its extended form must be on now, or finding them
        // off at the end would prove nothing.
        EXPECT_EQ(demo.Display("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}"), "111");
        if (c.signal != 0) {
            int pid = 0;
            std::ifstream(pidFile) >> pid;
            // A missing or empty file leaves pid at 0, and kill with 0 would send the signal to
            // the test's own process group.
            ASSERT_GT(pid, 0);
            kill(pid, c.signal);
        } else {
            demo.SendKeys({c.key});
        }
        // The tty line is printed after the exit line, so once it is there both can be read.
        ASSERT_TRUE(demo.WaitForText("tty:")) << demo.ScreenText();
        std::string screen = demo.ScreenText();
        EXPECT_NE(screen.find("exit=" + std::to_string(c.exitCode) + "\n"), std::string::npos)
            << screen;
        // No setting carries a minus: a raw mode left behind would show as -icanon or -echo.
        EXPECT_NE(screen.find("tty: icrnl isig icanon echo\n"), std::string::npos) << screen;
        // The three modes are off again and the last flag, the cursor's visibility, is on.
        EXPECT_EQ(demo.Display("#{alternate_on}#{mouse_any_flag}#{mouse_sgr_flag}#{cursor_flag}"),
                  "0001");
        // With bracketed paste left on, the line would echo the paste's start marker.
        demo.Paste("after-exit");
        // The sleep now in the window reads nothing, so the pasted text is on the screen only
        // because the terminal echoes it.
        EXPECT_TRUE(demo.WaitForText("after-exit")) << demo.ScreenText();
        EXPECT_EQ(demo.ScreenText().find("200~"), std::string::npos) << demo.ScreenText();
    }
}

} // namespace
