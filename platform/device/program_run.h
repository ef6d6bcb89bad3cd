#pragma once
// Running the program's entry routine on a window system, as the process entry does: the
// window-drawn common dialogs are installed, the first copy listens for requests from later
// copies (a request brings the window with its title forward), a FindTopLevelWindow that finds no
// window of a title asks the copy that listens, and started programs are collected when idle.

#include "platform/core/window_system.h"
#include "platform/system/instance_channel.h"
#include "platform/system/module.h"

#include <functional>
#include <string>

namespace platform {

using ProgramEntry = int (*)(Instance instance, Instance previous, const char16_t* commandLine,
                             int showCommand);

// The show command the program is started with: shown normally.
constexpr int ShowNormal = 1;

struct ProgramRun {
    ProgramEntry entry = nullptr;
    Instance module = nullptr;
    // Where copies meet; tests give a name of their own.
    const char16_t* channelName = TopLevelWindowsChannel;
    // Told the descriptor to wait on while the program runs (-1 when it stops), so that a
    // front end that waits for input also wakes for requests.
    std::function<void(int fd)> watch;
    // Told when this copy, not listening itself, asked the listening copy to bring a window
    // forward: the program is handing over to a copy that already runs.
    std::function<void()> askedRunningCopy;
    // Told when a request from a later copy brought a window forward, so that a front end
    // with a window of its own on a desktop raises that too.
    std::function<void()> broughtForward;
    // Given to the entry routine: the course to open at once, or empty.
    std::u16string commandLine;
};

// Returns the entry routine's result; 2 when there is none.
int RunProgram(WindowSystem& windows, const ProgramRun& run);

// Brings forward the top-level window with the title: a shown one first, else a hidden one.
// When that window is disabled (a modal dialog of its own runs), the window that takes its
// input comes forward instead. False when there is none.
bool BringTitledWindowForward(std::u16string_view title);

} // namespace platform
