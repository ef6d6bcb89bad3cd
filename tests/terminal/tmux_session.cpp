/*
 * Drives a program in a detached tmux server by running one tmux command through the shell for
 * each action. The constructor picks a socket name of its own, and Tmux addresses that server for
 * the other methods and returns what the command printed. Screen splits a capture into rows, and
 * the waiting methods take a new capture on each poll. Errors of tmux itself are discarded, so a
 * command that fails shows as empty output and, further on, as a wait that times out.
 */
#include "tests/terminal/tmux_session.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <unistd.h>

// A command that cannot be started and one that prints nothing both give an empty text; the exit
// status is not passed on.
std::string CommandOutput(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (pipe == nullptr)
        return output;
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0)
        output.append(buffer, n);
    pclose(pipe);
    return output;
}

// Inside single quotes sh takes all characters literally except the quote itself, so each one
// closes the quoting, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string ShellQuote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text)
        if (c == '\'')
            quoted += "'\\''";
        else
            quoted += c;
    return quoted + "'";
}

bool TmuxSession::Available() {
    return std::system("tmux -V >/dev/null 2>&1") == 0;
}

TmuxSession::TmuxSession(int width, int height, const std::string& command) {
    // The process id keeps test programs running side by side apart, the counter the sessions
    // within one program.
    static int counter = 0;
    socket_ = "varnok-test-" + std::to_string(getpid()) + "-" + std::to_string(++counter);
    // mkdtemp writes the name into the pattern, hence an array and not a literal. If it fails,
    // tempDir_ stays empty and the destructor removes nothing.
    char pattern[] = "/tmp/varnok-tmux-XXXXXX";
    if (mkdtemp(pattern) != nullptr)
        tempDir_ = pattern;
    Tmux("new-session -d -x " + std::to_string(width) + " -y " + std::to_string(height) + " " +
         ShellQuote(command));
}

TmuxSession::~TmuxSession() {
    Tmux("kill-server");
    if (!tempDir_.empty())
        std::system(("rm -rf " + ShellQuote(tempDir_)).c_str());
}

std::string TmuxSession::Tmux(const std::string& arguments) const {
    // The empty configuration keeps the user's own tmux settings from changing what the tests see.
    return CommandOutput("tmux -L " + socket_ + " -f /dev/null " + arguments + " 2>/dev/null");
}

std::vector<std::string> TmuxSession::Screen(bool escapes) const {
    std::string text = Tmux(std::string("capture-pane -p") + (escapes ? " -e" : ""));
    std::vector<std::string> rows;
    size_t start = 0;
    // Empty rows are kept, so an index is the row's place on the screen: "a\n\nb\n" gives a, an
    // empty row and b. The final line end adds no row.
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        rows.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return rows;
}

std::string TmuxSession::ScreenText(bool escapes) const {
    std::string joined;
    for (const std::string& row : Screen(escapes))
        joined += row + "\n";
    return joined;
}

bool WaitUntil(const std::function<bool()>& condition) {
    // Generous: the machine may be busy; a pass usually takes a few milliseconds.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (std::chrono::steady_clock::now() < deadline) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(30));
    }
    // One more look, in case the condition came true during the last sleep.
    return condition();
}

bool TmuxSession::WaitFor(const std::function<bool(const std::vector<std::string>&)>& ready,
                          bool escapes) const {
    return WaitUntil([&] { return ready(Screen(escapes)); });
}

bool TmuxSession::WaitForText(const std::string& text) const {
    return WaitFor([&](const std::vector<std::string>& rows) {
        for (const std::string& row : rows)
            if (row.find(text) != std::string::npos)
                return true;
        return false;
    });
}

void TmuxSession::SendKeys(const std::vector<std::string>& keys) const {
    std::string arguments = "send-keys";
    for (const std::string& key : keys)
        arguments += " " + ShellQuote(key);
    Tmux(arguments);
}

void TmuxSession::SendBytes(const std::string& bytes) const {
    std::string arguments = "send-keys -H";
    char hex[8];
    // Unsigned, so that bytes from 0x80 on print as two digits; a negative char would be widened
    // to eight.
    for (unsigned char c : bytes) {
        std::snprintf(hex, sizeof hex, " %02x", c);
        arguments += hex;
    }
    Tmux(arguments);
}

void TmuxSession::Paste(const std::string& text) const {
    // The text goes through a file, so its length and line ends do not have to pass through a
    // command line.
    std::string path = TempPath("paste.txt");
    std::ofstream(path, std::ios::binary) << text;
    Tmux("load-buffer -b varnok " + ShellQuote(path));
    Tmux("paste-buffer -p -b varnok");
}

void TmuxSession::Resize(int width, int height) const {
    Tmux("resize-window -x " + std::to_string(width) + " -y " + std::to_string(height));
}

std::string TmuxSession::Display(const std::string& format) const {
    std::string out = Tmux("display-message -p " + ShellQuote(format));
    // Without tmux's closing line end the result can be compared directly with the expected value.
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r'))
        out.pop_back();
    return out;
}

std::string TmuxSession::TempPath(const std::string& name) const {
    return tempDir_ + "/" + name;
}
