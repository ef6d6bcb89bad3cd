#pragma once
// Runs a command in a detached tmux session of its own server, types into it and reads its
// screen: the real-terminal tests drive the front end through this.

#include <functional>
#include <string>
#include <vector>

class TmuxSession {
public:
    static bool Available();

    // Starts command (run by sh) in a width x height window.
    TmuxSession(int width, int height, const std::string& command);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The visible screen, one string per row; with escapes, including the colour sequences.
    std::vector<std::string> Screen(bool escapes = false) const;
    std::string ScreenText(bool escapes = false) const;
    // Polls the screen until ready says yes; false after a generous deadline.
    bool WaitFor(const std::function<bool(const std::vector<std::string>&)>& ready,
                 bool escapes = false) const;
    bool WaitForText(const std::string& text) const;

    void SendKeys(const std::vector<std::string>& keys) const; // tmux key names
    void SendBytes(const std::string& bytes) const;            // raw bytes, as hex
    void Paste(const std::string& text) const;                 // bracketed when enabled
    void Resize(int width, int height) const;
    std::string Display(const std::string& format) const;
    std::string TempPath(const std::string& name) const;
    // Runs a tmux command on this session's server and returns its output.
    std::string Command(const std::string& arguments) const { return Tmux(arguments); }

private:
    std::string Tmux(const std::string& arguments) const;
    std::string socket_;
    std::string tempDir_;
};

// Quotes a text for sh.
std::string ShellQuote(const std::string& text);
// What command (run by sh) prints on stdout.
std::string CommandOutput(const std::string& command);
