/*
 * Builds the course list's windows on the first CreateAndShow and from then on shows, hides and
 * refreshes those same windows. What the user does leaves by two routes: the frame hands commands,
 * its close button and requests for help to commandTarget, and the list's notification of a chosen
 * document reaches CourseBrowser::OnNotify, which passes it to notifyTarget. CreateAndShow sets
 * both targets to its owner. Each showing also renews the title and the folder note.
 */
#include "app/course_browser.h"

#include "platform/controls/document_list.h"
#include "platform/controls/document_list_records.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/styles.h"
#include "platform/core/windows.h"
#include "platform/deviceshell/shell_services.h"
#include "platform/deviceshell/status_line.h"
#include "platform/system/doc_folder.h"

namespace {

constexpr char16_t BrowserTitle[] = u"Varnok";
// The frame leaves the navigation bar at the top and the menu bar at the bottom uncovered.
constexpr int32_t BarHeight = 26;
constexpr uint32_t FrameStyle = platform::Style::ClipChildren;
constexpr uint32_t FrameExtraStyle = 0x00010000;

// The folder the list shows, for the top bar: the home folder written "~".
std::u16string ShownFolder() {
    const std::u16string folder = platform::WorkingFolder();
    const std::u16string home = platform::HomeFolder();
    // The prefix must end at a slash or at the folder's own end: with home /home/user,
    // /home/user/words becomes ~/words but /home/user2 stays whole. An empty home would match
    // every path, and a home of / would turn the root into ~, so both are ruled out first.
    if (!home.empty() && home != u"/" && folder.compare(0, home.size(), home) == 0 &&
        (folder.size() == home.size() || folder[home.size()] == u'/'))
        return u"~" + folder.substr(home.size());
    return folder;
}

} // namespace

platform::LResult BrowserFrame::OnCommand(uint16_t id, uint16_t notifyCode,
                                          platform::WindowHandle control, bool* handled) {
    if (id == CommandId::Done)
        id = BrowserExitCommand;
    if (commandTarget == nullptr)
        return 0;
    return commandTarget->OnCommand(id, notifyCode, control, handled);
}

platform::LResult BrowserFrame::OnMessage(platform::WindowHandle window, uint32_t message,
                                          platform::WParam wParam, platform::LParam lParam,
                                          bool* handled) {
    // Without a target the message is left unhandled, as is any message below other than Close and
    // Help.
    if (commandTarget == nullptr)
        return 0;
    // The window's close button on the course list ends Varnok as the done key does.
    if (message == platform::Msg::Close)
        return commandTarget->OnCommand(BrowserExitCommand, 0, nullptr, handled);
    if (message != platform::Msg::Help)
        return 0;
    return commandTarget->OnMessage(window, message, wParam, lParam, handled);
}

platform::LResult CourseBrowser::OnNotify(int32_t code, void* header, bool* handled) {
    if (code == DocumentChosenCode) {
        // The target's return value is dropped, and handled becomes true after its call, so the
        // choice counts as dealt with even when no target is set.
        if (notifyTarget != nullptr)
            notifyTarget->OnNotify(DocumentChosenCode, header, handled);
        *handled = true;
    }
    return 0;
}

void CourseBrowser::CreateAndShow(Wnd* owner, uint32_t menuId, const char16_t* filter) {
    notifyTarget = owner;
    // handle is the list made below, so a later call skips this block and its menuId and filter
    // have no effect.
    if (handle == nullptr) {
        const int32_t width = platform::SystemMetric(platform::Metric::ScreenWidth);
        const int32_t height = platform::SystemMetric(platform::Metric::ScreenHeight);
        // The height gives up one bar at each end: on a screen 320 high the frame is 268 high and
        // covers rows 26 to 293.
        frame.Create(0, nullptr, BrowserTitle, FrameStyle, 0, BarHeight, width,
                     height - 2 * BarHeight, nullptr, nullptr);
        // Set once Create has returned, so a message reaching the frame during its creation finds
        // no target.
        frame.commandTarget = owner;

        platform::DocListCreateRecord record;
        record.size = platform::DocListCreateRecordSize;
        record.parent = frame.GetHandle();
        record.folder = nullptr;
        record.filter = filter;
        record.filterIndex = 0;
        record.controlId = BrowserListId;
        record.flags = BrowserListFlags;
        const platform::WindowHandle list = platform::CreateDocumentList(&record);
        // The frame's window procedure reflects the list's notifications to this object.
        AttachObject(list, this);
        handle = list;

        menuBar = CreateMenuBar(menuId, 0, 0, frame.GetHandle());
        const platform::WindowHandle frameWindow = frame.GetHandle();
        // The current style is read first and the extra bit added to it, so the bits set at
        // creation stay.
        const platform::LParam style =
            platform::GetWindowSlot(frameWindow, platform::WindowLong::Style);
        platform::SetWindowSlot(frameWindow, platform::WindowLong::Style, style | FrameExtraStyle);
        platform::ShellShowDoneButton(frameWindow, 1);
        // The done button here ends the program; the legend says so.
        platform::SetDoneWord(frameWindow, u"quit");
        platform::SetHelpTopic(frameWindow, u"list");
    }
    platform::SetWindowText(GetHandle(), BrowserTitle);
    platform::SetDesktopTitle(BrowserTitle);
    platform::SetWindowNote(frame.GetHandle(), ShownFolder());
    platform::ShowWindow(frame.GetHandle(), platform::ShowCommand::Show);
    platform::ActivateWindow(frame.GetHandle());
    platform::RefreshDocumentList(GetHandle());
}

void CourseBrowser::SetVisible(bool visible) {
    const int command = visible ? platform::ShowCommand::Show : platform::ShowCommand::Hide;
    // Hiding ends after these two calls and leaves the desktop title and the note as they were.
    platform::ShowWindow(GetHandle(), command);
    platform::ShowWindow(frame.GetHandle(), command);
    if (visible) {
        platform::SetDesktopTitle(BrowserTitle);
        platform::SetWindowNote(frame.GetHandle(), ShownFolder());
        platform::RefreshDocumentList(GetHandle());
    }
}
