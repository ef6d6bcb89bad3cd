// The built program in a real window: a virtual display (Xvfb) with a window manager, started
// by the test itself; varnok --window driven by keys through the X server, closed by its close
// button as the window manager asks, and the course file checked with the course tool. A
// screenshot of the learning page is kept in the build folder.

#include "platform/frontends/window/screen_fit.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const std::string Binaries = VARNOK_BINARY_DIR;

std::string Quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text)
        out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// What a shell command prints on standard output.
std::string Output(const std::string& command) {
    std::string text;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t n; (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;)
            text.append(buffer, n);
        pclose(pipe);
    }
    return text;
}

bool Installed(const std::string& program) {
    return std::system(("command -v " + program + " > /dev/null 2>&1").c_str()) == 0;
}

// Polls until the condition holds; false after the deadline.
bool Eventually(const std::function<bool()>& condition, std::chrono::milliseconds deadline = 20s) {
    const auto end = std::chrono::steady_clock::now() + deadline;
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(50ms);
    }
    return condition();
}

// A process started by sh, ended (and reaped) with the object at the latest.
class Child {
public:
    Child() = default;
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;
    ~Child() { Kill(); }

    // Starts command by sh; when fdForChild >= 0 it stays open in the child as descriptor 3.
    bool Start(const std::string& command, int fdForChild = -1) {
        pid_ = fork();
        if (pid_ == 0) {
            setpgid(0, 0);
            if (fdForChild >= 0 && fdForChild != 3) {
                dup2(fdForChild, 3);
                close(fdForChild);
            }
            execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        return pid_ > 0;
    }
    // Whether it ended; its status (as a shell reports it) in status.
    bool Ended(int& status) {
        if (pid_ <= 0)
            return true;
        int raw = 0;
        if (waitpid(pid_, &raw, WNOHANG) != pid_)
            return false;
        pid_ = -1;
        status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
        status_ = status;
        return true;
    }
    pid_t Pid() const { return pid_; }
    void Signal(int sig) const {
        if (pid_ > 0)
            kill(pid_, sig);
    }
    void Kill() {
        if (pid_ <= 0)
            return;
        kill(-pid_, SIGTERM);
        int status = 0;
        if (!Eventually([&] { return Ended(status); }, 3s)) {
            kill(-pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int status_ = -1;
};

class WindowDesktopTest : public testing::Test {
protected:
    void SetUp() override {
        if (!Installed("Xvfb"))
            GTEST_SKIP() << "Xvfb is not installed";
        for (const char* tool : {"openbox", "xdotool", "wmctrl", "import"})
            if (!Installed(tool))
                GTEST_SKIP() << tool << " is not installed";
        std::string pattern = (fs::temp_directory_path() / "varnok-window-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        fs::create_directory(folder / "run");
        chmod((folder / "run").c_str(), 0700);
        std::ofstream(folder / "words.txt") << "dog|Hund\ncat|Katze\nhouse|Haus\n";
        Output(Tool("import words.vkc --lesson Words < words.txt"));
        ASSERT_TRUE(fs::exists(folder / "words.vkc"));
        StartDisplay();
    }
    void TearDown() override {
        program.Kill();
        windowManager.Kill();
        server.Kill();
        if (!folder.empty())
            fs::remove_all(folder);
    }

    // A free display number is Xvfb's own choice (-displayfd), so that parallel runs never
    // meet; the window manager runs once it answers. A start that does not come up (a busy
    // machine) is tried afresh.
    void StartDisplay() {
        std::string why;
        for (int attempt = 0; attempt < 3; ++attempt) {
            why = TryStartDisplay();
            if (why.empty())
                return;
            windowManager.Kill();
            server.Kill();
        }
        FAIL() << why;
    }
    // Empty when the display and its window manager run; else what failed.
    std::string TryStartDisplay() {
        int fds[2];
        if (pipe(fds) != 0)
            return "no pipe";
        const bool started = server.Start(
            "exec Xvfb -displayfd 3 -screen 0 800x800x24 -nolisten tcp > /dev/null 2>&1", fds[1]);
        close(fds[1]);
        std::string number;
        fcntl(fds[0], F_SETFL, O_NONBLOCK);
        const bool ready = started && Eventually([&] {
                               char buffer[16];
                               const ssize_t n = read(fds[0], buffer, sizeof buffer);
                               if (n > 0)
                                   number.append(buffer, static_cast<size_t>(n));
                               return number.find('\n') != std::string::npos;
                           });
        close(fds[0]);
        if (!ready)
            return "Xvfb did not start";
        display = ":" + number.substr(0, number.find('\n'));
        const std::string log = Quoted(folder / "openbox.log");
        if (!windowManager.Start("exec " + Env() + " openbox > " + log + " 2>&1"))
            return "openbox did not start";
        if (!Eventually([&] { return Run("wmctrl -m > /dev/null 2>&1") == 0; }, 10s))
            return "no window manager on " + display + ": " + Read("openbox.log");
        return {};
    }

    std::string Env() const {
        return "env -u SDL_VIDEODRIVER -u WAYLAND_DISPLAY DISPLAY=" + display +
               " XDG_RUNTIME_DIR=" + Quoted(folder / "run");
    }
    int Run(const std::string& command) const {
        return std::system((Env() + " sh -c " + Quoted(command)).c_str());
    }
    std::string Tool(const std::string& arguments) const {
        return "cd " + Quoted(folder) + " && " + Quoted(Binaries + "/vkc") + " " + arguments;
    }
    // Starts varnok --window in the folder; standard error goes to name.err.
    void StartProgram(Child& child, const std::string& name) {
        ASSERT_TRUE(child.Start("cd " + Quoted(folder) + " && exec " + Env() + " " +
                                Quoted(Binaries + "/varnok") + " --window < /dev/null > " + name +
                                ".out 2> " + name + ".err"));
    }
    std::string Read(const std::string& name) const {
        std::ifstream in(folder / name);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The program's window, once it is shown.
    std::string WaitForWindow() const {
        std::string id;
        Eventually([&] {
            id = Output(Env() + " xdotool search --name '^Varnok$' 2> /dev/null");
            id = id.substr(0, id.find('\n'));
            return !id.empty();
        });
        return id;
    }
    void Keys(const std::string& keys) const {
        Run("xdotool key --delay 150 " + keys);
        std::this_thread::sleep_for(300ms);
    }
    // Taps the device pixel (x, y) of the screen: the pointer goes where the window shows that
    // pixel, as the window front end places the screen in a window of the size it has now.
    // clicks > 1: a double (or triple) click there, its clicks 80 ms apart.
    void TapDevicePixel(const std::string& window, int x, int y, int clicks = 1) const {
        std::istringstream geometry(
            Output(Env() + " xdotool getwindowgeometry --shell " + window + " 2> /dev/null"));
        int width = 0, height = 0;
        for (std::string line; std::getline(geometry, line);) {
            if (line.rfind("WIDTH=", 0) == 0)
                width = std::stoi(line.substr(6));
            if (line.rfind("HEIGHT=", 0) == 0)
                height = std::stoi(line.substr(7));
        }
        const platform::ScreenFit fit = platform::FitScreen(width, height);
        const int px = fit.left + static_cast<int>((x + 0.5) * fit.scale);
        const int py = fit.top + static_cast<int>((y + 0.5) * fit.scale);
        Run("xdotool mousemove --window " + window + " " + std::to_string(px) + " " +
            std::to_string(py) + " click --repeat " + std::to_string(clicks) + " --delay 80 1");
        std::this_thread::sleep_for(300ms);
    }
    static int Count(const std::string& text, const std::string& part) {
        int count = 0;
        for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++count;
        return count;
    }

    fs::path folder;
    std::string display;
    Child server;
    Child windowManager;
    Child program;
};

} // namespace

TEST_F(WindowDesktopTest, LearnByKeysThenTheCloseButtonKeepsTheMarks) {
    StartProgram(program, "first");
    const std::string window = WaitForWindow();
    ASSERT_FALSE(window.empty()) << Read("first.err");
    ASSERT_EQ(Run("xdotool windowactivate --sync " + window + " > /dev/null 2>&1"), 0);

    // The course list opens the course on Enter; two entries are marked Excellent.
    Keys("Return");
    Keys("e");
    Keys("e");
    fs::create_directories(Binaries + "/artefacts");
    const std::string shot = Binaries + "/artefacts/window-learning-page.png";
    EXPECT_EQ(Run("import -window root " + Quoted(shot) + " > /dev/null 2>&1"), 0);
    EXPECT_TRUE(fs::exists(shot));

    // A second copy hands over to this one and ends at once; the minimised window comes back.
    ASSERT_EQ(Run("xdotool windowminimize --sync " + window + " > /dev/null 2>&1"), 0);
    Child second;
    StartProgram(second, "second");
    int secondStatus = -1;
    ASSERT_TRUE(Eventually([&] { return second.Ended(secondStatus); }));
    EXPECT_EQ(secondStatus, 1);
    EXPECT_EQ(Read("second.err"), "Varnok is already running for this user\n");
    EXPECT_TRUE(Eventually([&] {
        return !Output(Env() +
                       " xdotool search --onlyvisible --name '^words.vkc - Varnok$' 2> /dev/null")
                    .empty();
    })) << "the window was not brought forward";

    // The close button ends as Exit does: the marks are in the file, nothing is said.
    ASSERT_EQ(Run("wmctrl -c Varnok"), 0);
    int status = -1;
    ASSERT_TRUE(Eventually([&] { return program.Ended(status); })) << Read("first.err");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Read("first.err"), "");
    const std::string dump = Output(Tool("dump words.vkc"));
    EXPECT_EQ(Count(dump, " 100\n"), 2) << dump;
}

TEST_F(WindowDesktopTest, ASignalOrTheWindowOrDesktopGoingKeepsTheMarks) {
    enum class Way { Signal, WindowDestroyed, DisplayEnds };
    const struct {
        const char* how;
        Way way;
        int status;
    } cases[] = {
        {"terminate signal", Way::Signal, 128 + SIGTERM},
        {"the window destroyed by another program", Way::WindowDestroyed, 0},
        {"the display ends", Way::DisplayEnds, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        Output("rm -f " + Quoted(folder / "words.vkc") + " && " +
               Tool("import words.vkc --lesson Words < words.txt > /dev/null"));
        Child run;
        StartProgram(run, "run");
        const std::string window = WaitForWindow();
        ASSERT_FALSE(window.empty()) << Read("run.err");
        ASSERT_EQ(Run("xdotool windowactivate --sync " + window + " > /dev/null 2>&1"), 0);
        Keys("Return");
        Keys("e");
        switch (c.way) {
        case Way::Signal:
            run.Signal(SIGTERM);
            break;
        case Way::WindowDestroyed:
            Run("xdotool windowclose " + window);
            break;
        case Way::DisplayEnds:
            windowManager.Kill();
            server.Kill();
            break;
        }
        int status = -1;
        ASSERT_TRUE(Eventually([&] { return run.Ended(status); })) << Read("run.err");
        EXPECT_EQ(status, c.status);
        EXPECT_EQ(Read("run.err"), "");
        const std::string dump = Output(Tool("dump words.vkc"));
        EXPECT_EQ(Count(dump, " 100\n"), 1) << dump;
    }
}

// Every thread's context switches so far: each wake-up of the process counts.
long Wakeups(pid_t pid) {
    long total = 0;
    for (const auto& task : fs::directory_iterator("/proc/" + std::to_string(pid) + "/task")) {
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);)
            if (line.find("ctxt_switches:") != std::string::npos)
                total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
}

// Idle, the window sleeps in one wait until something happens; its title names the open
// course, and it cannot be made smaller than the device's screen.
TEST_F(WindowDesktopTest, AnIdleWindowSleepsNamesItsCourseAndKeepsItsLeastSize) {
    StartProgram(program, "idle");
    const std::string window = WaitForWindow();
    ASSERT_FALSE(window.empty()) << Read("idle.err");
    ASSERT_EQ(Run("xdotool windowactivate --sync " + window + " > /dev/null 2>&1"), 0);
    Keys("Return");
    EXPECT_TRUE(Eventually([&] {
        return !Output(Env() + " xdotool search --name '^words.vkc - Varnok$' 2> /dev/null")
                    .empty();
    })) << "the title names the course";

    std::this_thread::sleep_for(1s); // the screen settles
    const long before = Wakeups(program.Pid());
    std::this_thread::sleep_for(2s);
    EXPECT_LE(Wakeups(program.Pid()) - before, 6) << "wake-ups in two idle seconds";

    Run("xdotool windowsize --sync " + window + " 100 100 > /dev/null 2>&1");
    std::this_thread::sleep_for(500ms);
    const std::string geometry =
        Output(Env() + " xdotool getwindowgeometry --shell " + window + " 2> /dev/null");
    const auto number = [&](const std::string& key) {
        const size_t at = geometry.find(key + "=");
        return at == std::string::npos ? -1 : std::stoi(geometry.substr(at + key.size() + 1));
    };
    EXPECT_GE(number("WIDTH"), 240) << geometry;
    EXPECT_GE(number("HEIGHT"), 320) << geometry;

    // The signal path still wakes the loop at once.
    program.Signal(SIGTERM);
    int status = -1;
    ASSERT_TRUE(Eventually([&] { return program.Ended(status); })) << Read("idle.err");
    EXPECT_EQ(status, 128 + SIGTERM);
}

// The mouse alone: a tap on the course in the list opens it, a tap on Excellent marks the
// question, a tap on "ok" in the navigation bar saves and goes back to the list.
TEST_F(WindowDesktopTest, TheMouseAloneOpensMarksAndSaves) {
    StartProgram(program, "mouse");
    const std::string window = WaitForWindow();
    ASSERT_FALSE(window.empty()) << Read("mouse.err");
    ASSERT_EQ(Run("xdotool windowactivate --sync " + window + " > /dev/null 2>&1"), 0);
    fs::create_directories(Binaries + "/artefacts");
    EXPECT_EQ(Run("import -window root " + Quoted(Binaries + "/artefacts/window-course-list.png") +
                  " > /dev/null 2>&1"),
              0);
    TapDevicePixel(window, 40, 56);  // the first course of the list
    TapDevicePixel(window, 51, 266); // Excellent
    TapDevicePixel(window, 232, 13); // the navigation bar's "ok"
    // The save follows the tap; on a loaded machine it may take a moment.
    std::string saved;
    EXPECT_TRUE(Eventually([&] {
        saved = Output(Tool("dump words.vkc"));
        return Count(saved, " 100\n") == 1;
    })) << saved;

    ASSERT_EQ(Run("wmctrl -c Varnok"), 0);
    int status = -1;
    ASSERT_TRUE(Eventually([&] { return program.Ended(status); })) << Read("mouse.err");
    EXPECT_EQ(status, 0);
    EXPECT_EQ(Read("mouse.err"), "");
}

// A double click on a course row opens the course; its second click, which lands where the
// page shows Excellent, marks nothing: the learner never saw the page it would have hit.
TEST_F(WindowDesktopTest, ADoubleClickThatOpensACourseMarksNothing) {
    for (int i = 1; i <= 18; ++i) {
        const std::string name = (i < 10 ? "c0" : "c") + std::to_string(i) + ".vkc";
        fs::copy_file(folder / "words.vkc", folder / name);
    }
    StartProgram(program, "double");
    const std::string window = WaitForWindow();
    ASSERT_FALSE(window.empty()) << Read("double.err");
    ASSERT_EQ(Run("xdotool windowactivate --sync " + window + " > /dev/null 2>&1"), 0);
    // The 18th row of the list, c18, lies over the page's Excellent button.
    TapDevicePixel(window, 51, 56 + 17 * 12, 2);
    EXPECT_TRUE(Eventually([&] {
        return !Output(Env() + " xdotool search --name '^c18.vkc - Varnok$' 2> /dev/null").empty();
    })) << "the double click opens c18";
    ASSERT_EQ(Run("wmctrl -c Varnok"), 0);
    int status = -1;
    ASSERT_TRUE(Eventually([&] { return program.Ended(status); })) << Read("double.err");
    EXPECT_EQ(status, 0);
    const std::string dump = Output(Tool("dump c18.vkc"));
    EXPECT_EQ(Count(dump, " 100\n"), 0) << dump;
}

// With a German layout AltGr types: `|` (AltGr+<), `@` (AltGr+Q) and `€` (AltGr+E) reach Add
// Entries, and the entry is in the course.
TEST_F(WindowDesktopTest, AGermanLayoutsAltGrTypesIntoAddEntries) {
    if (!Installed("setxkbmap"))
        GTEST_SKIP() << "setxkbmap is not installed";
    ASSERT_EQ(Run("setxkbmap de > /dev/null 2>&1"), 0);
    StartProgram(program, "altgr");
    const std::string window = WaitForWindow();
    ASSERT_FALSE(window.empty()) << Read("altgr.err");
    ASSERT_EQ(Run("xdotool windowactivate --sync " + window + " > /dev/null 2>&1"), 0);
    Keys("Return");
    Keys("F10 Right Right Up Up Return"); // Lesson > Add Entries...
    Keys("B a u m ISO_Level3_Shift+less t r e e ISO_Level3_Shift+q ISO_Level3_Shift+e");
    Keys("F2");
    ASSERT_EQ(Run("wmctrl -c Varnok"), 0);
    int status = -1;
    ASSERT_TRUE(Eventually([&] { return program.Ended(status); })) << Read("altgr.err");
    EXPECT_EQ(status, 0);
    const std::string dump = Output(Tool("dump words.vkc"));
    EXPECT_NE(dump.find("entry \"Baum\" \"tree@\u20ac\" 0"), std::string::npos) << dump;
}

// The close button while the course cannot be saved (its folder gone) is Exit: the error box,
// and the page stays, still marking; once the folder is back the close saves and ends.
TEST_F(WindowDesktopTest, TheCloseButtonWhenTheSaveFailsKeepsThePage) {
    StartProgram(program, "failed");
    const std::string window = WaitForWindow();
    ASSERT_FALSE(window.empty()) << Read("failed.err");
    ASSERT_EQ(Run("xdotool windowactivate --sync " + window + " > /dev/null 2>&1"), 0);
    Keys("Return");
    Keys("e");
    const fs::path away = folder.string() + "-away";
    fs::rename(folder, away);
    ASSERT_EQ(Run("wmctrl -c Varnok"), 0);
    std::this_thread::sleep_for(1s);
    int status = -1;
    EXPECT_FALSE(program.Ended(status)) << "a failed save ended Varnok";
    Keys("Return"); // the error box's OK
    Keys("e");      // the page is there and marks
    fs::rename(away, folder);
    ASSERT_EQ(Run("wmctrl -c Varnok"), 0);
    ASSERT_TRUE(Eventually([&] { return program.Ended(status); })) << Read("failed.err");
    EXPECT_EQ(status, 0);
    const std::string dump = Output(Tool("dump words.vkc"));
    EXPECT_EQ(Count(dump, " 100\n"), 2) << dump;
}
