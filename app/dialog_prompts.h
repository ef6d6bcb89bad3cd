#pragma once
// The session's questions as the window system's dialogs: the save-file dialog, a Yes/No box
// and the error boxes with the program's strings.

#include "platform/base/handle.h"
#include "session/session_prompts.h"

#include <functional>

class DialogPrompts : public SessionPrompts {
public:
    bool AskFileName(char16_t* name, size_t capacity) override;
    bool MayReplaceChanged(const char16_t* path) override;
    void ShowError(SessionError error, const char16_t* path, const std::u16string& reason) override;

    // The save-file dialog's owner: the learning page's window, or none once it is gone.
    std::function<platform::WindowHandle()> owner;
};
