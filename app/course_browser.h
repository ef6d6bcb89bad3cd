#pragma once
// The start screen: the list of course files under a frame window with a one-button menu bar
// ("New") and the done button. It opens nothing itself: the frame's commands and the list's
// choice of a document go to the learning page, which switches between the pages.

#include "framework/window.h"
#include "platform/controls/document_list_records.h"
#include "platform/core/styles.h"
#include "resources/menu_ids.h"

#include <cstdint>

// The top-level frame window; every command it receives goes to the learning page, its done
// button (command 1) as the page's Exit.
class BrowserFrame : public Window {
public:
    platform::LResult OnCommand(uint16_t id, uint16_t notifyCode, platform::WindowHandle control,
                                bool* handled) override;
    // Help asked for on the course list is the learning page's to give, as its commands are.
    platform::LResult OnMessage(platform::WindowHandle window, uint32_t message,
                                platform::WParam wParam, platform::LParam lParam,
                                bool* handled) override;

    Wnd* commandTarget = nullptr;
};

// Holds the document-list control (handle) and the browser's menu bar (menuBar, on the frame).
// Destroying it destroys the frame window, then the list control if it still exists.
class CourseBrowser : public Window {
public:
    // Forwards the choice of a document to notifyTarget; returns 0.
    platform::LResult OnNotify(int32_t code, void* header, bool* handled) override;

    // Builds the frame, the list and the menu bar on the first call; on every call shows the
    // frame, activates it and refreshes the list.
    void CreateAndShow(Wnd* owner, uint32_t menuId, const char16_t* filter);
    // Shows or hides the list and the frame; showing refreshes the list.
    void SetVisible(bool visible);

    BrowserFrame frame;
    Wnd* notifyTarget = nullptr;
};

// The command the frame's done button becomes, and the notification of a chosen document.
inline constexpr uint16_t BrowserExitCommand = CommandId::Exit;
inline constexpr int32_t DocumentChosenCode = platform::DocListNotify::DocumentChosen;
// The document list's control id and window style.
inline constexpr uint16_t BrowserListId = 9292;
inline constexpr uint32_t BrowserListFlags = platform::Style::Child | platform::Style::Visible;
