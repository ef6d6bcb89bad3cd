#include "platform/device/program_run.h"

#include "platform/commdlg/window_dialogs.h"
#include "platform/core/focus.h"
#include "platform/core/styles.h"
#include "platform/core/windows.h"
#include "platform/system/process.h"

#include <iterator>
#include <string>

namespace platform {

namespace {

bool IsOwnedBy(WindowHandle window, WindowHandle owner) {
    for (WindowHandle w = GetWindow(window, Relation::Owner); w; w = GetWindow(w, Relation::Owner))
        if (w == owner)
            return true;
    return false;
}

// The window that takes the input of a disabled top-level window: the active window when a
// window owned by it is active (its modal dialog), else the topmost shown and enabled window
// that it owns. Null when there is none.
WindowHandle InputTakerOf(WindowHandle disabled) {
    const WindowHandle active = ActiveWindow();
    if (active && IsWindowEnabled(active) && IsOwnedBy(active, disabled))
        return active;
    for (WindowHandle w = GetWindow(GetDesktopWindow(), Relation::Child); w;
         w = GetWindow(w, Relation::Next))
        if (IsWindowVisible(w) && IsWindowEnabled(w) && IsOwnedBy(w, disabled))
            return w;
    return nullptr;
}

} // namespace

bool BringTitledWindowForward(std::u16string_view title) {
    WindowHandle found = nullptr;
    for (WindowHandle w = GetWindow(GetDesktopWindow(), Relation::Child); w;
         w = GetWindow(w, Relation::Next)) {
        char16_t text[InstanceChannel::MaxTitleLength + 2] = {};
        GetWindowText(w, text, static_cast<int>(std::size(text)));
        if (title != text)
            continue;
        if (IsWindowVisible(w)) {
            found = w;
            break;
        }
        if (!found)
            found = w;
    }
    if (!found)
        return false;
    if (!IsWindowVisible(found))
        ShowWindow(found, ShowCommand::Show);
    // A window disabled under a modal dialog never comes forward itself: it would show its
    // menu bar above the dialog.
    if (!IsWindowEnabled(found))
        if (const WindowHandle taker = InputTakerOf(found))
            return BringToForeground(taker);
    return BringToForeground(found);
}

int RunProgram(WindowSystem& windows, const ProgramRun& run) {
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
    windows.idle = [&channel, &run] {
        if (channel.Listening())
            channel.Poll([&run](std::u16string_view title) {
                if (BringTitledWindowForward(title) && run.broughtForward)
                    run.broughtForward();
            });
        ReapStartedProcesses();
    };
    windows.windowNotFound = [&channel, &name, &run](const char16_t* title) {
        // Only a later copy asks: the listening one has just looked at its own windows.
        if (channel.Listening())
            return;
        InstanceChannel::RequestForeground(name.c_str(), title);
        if (run.askedRunningCopy)
            run.askedRunningCopy();
    };

    const int status = run.entry(run.module, nullptr, run.commandLine.c_str(), ShowNormal);

    windows.idle = nullptr;
    windows.windowNotFound = nullptr;
    if (channel.Listening())
        windows.descriptors.Remove(channel.FileDescriptor());
    if (run.watch)
        run.watch(-1);
    SetCommonDialogProvider(previous);
    return status;
}

} // namespace platform
