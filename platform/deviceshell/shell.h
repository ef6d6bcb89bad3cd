#pragma once
// The shell layer of one window system (platform-internal): the done buttons of top-level
// windows, the menu bars and the one of them that shows, the input panel, and what the shell
// takes before the windows: F2 (the done button), F10 and the keys of an open menu and taps on
// the bar and its popup.

#include "platform/core/device_shell_hooks.h"
#include "platform/core/window_system.h"
#include "platform/deviceshell/input_panel.h"

#include <map>
#include <string>
#include <vector>

namespace platform {

// Installs the shell on the system (the device does it once for every window system).
void InstallShell(WindowSystem& system);

class Shell : public DeviceShellHooks {
public:
    explicit Shell(WindowSystem& system);
    ~Shell() override;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // The shell of the current window system; null when there is none.
    static Shell* Current();

    InputPanel& Panel() { return panel_; }

    // The done button of a top-level window.
    void SetDoneButton(WindowHandle topLevel, bool show);
    bool HasDoneButton(WindowHandle topLevel) const;
    // Sends command 1 to the active window when its done button shows and it is enabled.
    bool PressDoneButton();

    // Menu bars, in the order of creation.
    void AddBar(WindowHandle bar);
    void RemoveBar(WindowHandle bar);
    // The bar on the bottom row: the newest bar of the active window; null when it has none.
    WindowHandle ShownBar() const { return shownBar_; }
    // The bar whose live menu this is; null when it is none of them.
    WindowHandle BarOfMenu(MenuHandle menu) const;
    // Repaints the bar and places, shows or hides the popup window for its state.
    void MenuChanged(WindowHandle bar);
    WindowHandle PopupWindow() const { return popup_; }

    // The terminal's own rows (platform/deviceshell/status_line.h).
    void SetNote(WindowHandle topLevel, std::u16string_view note);
    std::u16string Note(WindowHandle topLevel) const;
    void SetBriefMessage(std::u16string_view text);
    const std::u16string& GetBriefMessage() const { return brief_; }
    void SetDoneWord(WindowHandle topLevel, std::u16string_view word);
    std::u16string DoneWord(WindowHandle topLevel) const;
    // What Esc does in a modal dialog, as the legend names it ("cancel" unless told).
    void SetEscWord(WindowHandle topLevel, std::u16string_view word);
    std::u16string EscWord(WindowHandle topLevel) const;
    // The help's section for a top-level window (empty: none of its own).
    void SetHelpTopic(WindowHandle topLevel, std::u16string_view topic);
    std::u16string HelpTopic(WindowHandle topLevel) const;
    // Keys of a top-level window's own for the legend ("PgUp PgDn:scroll"; empty: none).
    void SetLegendKeys(WindowHandle topLevel, std::u16string_view keys);
    std::u16string LegendKeys(WindowHandle topLevel) const;

    void TopLevelChanged() override;
    bool TakeInput(const InputEvent& event) override;

private:
    void SyncBars();
    bool MenuKey(const InputEvent& event);

    WindowSystem& system_;
    InputPanel panel_;
    std::vector<WindowHandle> doneButtons_;
    std::vector<WindowHandle> bars_;
    WindowHandle shownBar_ = nullptr;
    WindowHandle popup_ = nullptr;
    WindowHandle lastActive_ = nullptr;
    bool syncing_ = false;
    std::map<WindowHandle, std::u16string> notes_;
    std::map<WindowHandle, std::u16string> doneWords_;
    std::map<WindowHandle, std::u16string> escWords_;
    std::map<WindowHandle, std::u16string> helpTopics_;
    std::map<WindowHandle, std::u16string> legendKeys_;
    std::u16string brief_;
};

} // namespace platform
