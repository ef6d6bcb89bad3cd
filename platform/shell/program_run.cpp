/*
 * Runs one program's entry function with the services around it put in place first and taken down
 * afterwards. A channel carries requests between copies of the program: the copy that listens
 * raises its window by title, while another forwards a title it cannot find. Both hooks borrow
 * locals of the run.
 */
#include "platform/shell/program_run.h"

#include "platform/commdlg/window_dialogs.h"
#include "platform/core/focus.h"
#include "platform/core/styles.h"
#include "platform/core/windows.h"
#include "platform/system/process.h"

#include <iterator>
#include <string>

namespace platform {

bool BringTitledWindowForward(std::u16string_view title) {
    WindowHandle found = nullptr;
    for (WindowHandle w = GetWindow(GetDesktopWindow(), Relation::Child); w;
         w = GetWindow(w, Relation::Next)) {
        char16_t text[InstanceChannel::kMaxTitleLength + 2] = {};
        GetWindowText(w, text, static_cast<int>(std::size(text)));
        if (title != text)
            continue;
        if (IsWindowVisible(w)) {
            found = w;
            break;
        }
        // The first hidden match is a fallback; the search goes on because a visible window with
        // that title wins.
        if (!found)
            found = w;
    }
    if (!found)
        return false;
    if (!IsWindowVisible(found))
        ShowWindow(found, ShowCommand::Show);
    return BringToForeground(found);
}

int RunProgram(WindowSystem& windows, const ProgramRun& run) {
    // Checked before any hook or dialog provider is installed, so there is nothing to undo.
    if (!run.entry)
        return 2;
    WindowDialogs dialogs;
    CommonDialogProvider* previous = SetCommonDialogProvider(&dialogs);

    InstanceChannel channel;
    // The front end waits on one descriptor for every other source: the requests from later
    // copies and what the windows watch.
    if (channel.Listen(run.channelName))
        windows.descriptors.Add(channel.FileDescriptor(), nullptr, 0);
    if (run.watch)
        run.watch(windows.descriptors.FileDescriptor());
    const std::u16string name = run.channelName;
    windows.idle = [&channel] {
        if (channel.Listening())
            channel.Poll([](std::u16string_view title) { BringTitledWindowForward(title); });
        ReapStartedProcesses();
    };
    windows.windowNotFound = [&channel, &name](const char16_t* title) {
        // Only a later copy asks: the listening one has just looked at its own windows.
        if (!channel.Listening())
            InstanceChannel::RequestForeground(name.c_str(), title);
    };

    const int status = run.entry(run.module, nullptr, run.commandLine.c_str(), ShowNormal);

    // These hooks hold references to channel and name, so they must go before both are destroyed
    // on return.
    windows.idle = nullptr;
    windows.windowNotFound = nullptr;
    if (channel.Listening())
        windows.descriptors.Remove(channel.FileDescriptor());
    if (run.watch)
        run.watch(-1);
    // dialogs lives on this stack frame, so the provider must be put back before it ends.
    SetCommonDialogProvider(previous);
    return status;
}

} // namespace platform
