/*
 * Gives the tests temporary folders, whole-file reading and writing, and a way to run the built
 * tool as a separate process. RunTool puts the input into a file, starts the tool with its three
 * standard streams on files in a TempFolder, waits for it and reads the output files back.
 */
#include "tests/vkc/run_tool.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

extern char** environ;

TempFolder::TempFolder() {
    // mkdtemp replaces the six X in place, so it needs a string it can write to.
    std::string pattern = std::filesystem::temp_directory_path().string() + "/vkc-test-XXXXXX";
    if (mkdtemp(pattern.data()) != nullptr)
        path_ = pattern;
}

TempFolder::~TempFolder() {
    std::error_code error;
    if (!path_.empty())
        std::filesystem::remove_all(path_, error);
}

std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream all;
    all << in.rdbuf();
    return all.str();
}

void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
}

bool FileExists(const std::string& path) {
    std::error_code error;
    return std::filesystem::exists(path, error);
}

// With files instead of pipes, the tool cannot block on a full pipe while this process waits. The
// status stays -1 if the tool does not start or is ended by a signal.
ToolRun RunTool(const std::vector<std::string>& args, const std::string& input) {
    ToolRun run;
    TempFolder io;
    std::string in = io.File("in"), out = io.File("out"), err = io.File("err");
    WriteBytes(in, input);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    std::string tool = std::string(VARNOK_BINARY_DIR) + "/vkc";
    std::vector<char*> argv;
    argv.push_back(tool.data());
    std::vector<std::string> copies(args);
    for (std::string& arg : copies)
        argv.push_back(arg.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, tool.c_str(), &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        if (waitpid(pid, &status, 0) == pid && WIFEXITED(status))
            run.status = WEXITSTATUS(status);
    }
    posix_spawn_file_actions_destroy(&actions);
    run.out = ReadBytes(out);
    run.err = ReadBytes(err);
    return run;
}
