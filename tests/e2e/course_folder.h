#pragma once
// A fixture for driving the built program and tool in a folder of their own: a fresh temporary
// folder with a private runtime folder inside, removed after the test.

#include "tests/terminal/tmux_session.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

class CourseFolderTest : public testing::Test {
protected:
    inline static const std::string Binaries = VARNOK_BINARY_DIR;

    // Makes the folder; tests that drive a terminal skip where there is no tmux.
    void MakeFolder(bool needsTmux = true) {
        if (needsTmux && !TmuxSession::Available())
            GTEST_SKIP() << "tmux is not installed";
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varnok-e2e-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        folder = pattern;
        std::filesystem::create_directory(folder / "run");
        chmod((folder / "run").c_str(), 0700);
    }
    void TearDown() override {
        // A copy that a closing terminal ended may still be saving for a moment.
        std::error_code error;
        if (!folder.empty())
            WaitUntil([&] { return std::filesystem::remove_all(folder, error), !exists(folder); });
    }

    static std::string Quoted(const std::filesystem::path& path) { return ShellQuote(path); }
    // A shell command that runs the tool in the folder.
    std::string Tool(const std::string& arguments) const {
        return "cd " + Quoted(folder) + " && " + Quoted(Binaries + "/vkc") + " " + arguments;
    }
    // A shell command that starts the program in the folder with the runtime folder of its own,
    // after the env words given (e.g. "-u DISPLAY"), and keeps its status in "status".
    std::string Program(const std::string& env = "") const {
        return "cd " + Quoted(folder) + " && env " + env +
               " XDG_RUNTIME_DIR=" + Quoted(folder / "run") + " " + Quoted(Binaries + "/varnok") +
               "; echo $? > " + Quoted(folder / "status");
    }
    // The program started with no desktop beside it, so that it stays in the terminal and F1
    // shows the built-in help.
    std::string ProgramWithoutDesktop() const { return Program("-u DISPLAY -u WAYLAND_DISPLAY"); }
    std::string Dump(const std::string& name) const { return CommandOutput(Tool("dump " + name)); }
    // The content of a file of the folder; empty when there is none.
    std::string Read(const std::string& name) const {
        std::ifstream in(folder / name);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }

    // Whether the row of a captured screen (its rows top to bottom) holds the text.
    static bool RowHas(const std::vector<std::string>& rows, size_t row, const std::string& text) {
        return rows.size() > row && rows[row].find(text) != std::string::npos;
    }

    std::filesystem::path folder;
};
