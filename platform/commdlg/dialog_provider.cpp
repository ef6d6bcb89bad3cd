/*
 * Passes both common-dialog calls on to the installed provider, or to a built-in fallback that
 * shows no window. The choice is made anew on each call, so a provider installed or removed takes
 * effect with the next dialog.
 */
#include "platform/commdlg/dialog_provider.h"

#include "platform/system/utf.h"

#include <cstdio>
#include <string>

namespace platform {

namespace {

class FallbackDialogs : public CommonDialogProvider {
public:
    bool AskSaveFileName(SaveFileRecord*) override { return false; }
    int ShowMessageBox(WindowHandle, const char16_t* text, const char16_t* caption,
                       uint32_t style) override {
        std::string line = ToUtf8(caption) + ": " + ToUtf8(text) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        // Nobody can answer a question here: the safe answer, as the box's default, is No.
        return (style & BoxButtonsMask) == BoxYesNo ? BoxAnswerNo : BoxAnswerOk;
    }
};

FallbackDialogs fallback;
CommonDialogProvider* current = nullptr;

CommonDialogProvider& Provider() {
    return current != nullptr ? *current : fallback;
}

} // namespace

CommonDialogProvider* SetCommonDialogProvider(CommonDialogProvider* provider) {
    // The result is null when the fallback was in use, so handing it back to this function later
    // restores exactly the earlier state, and replacements can be nested.
    CommonDialogProvider* previous = current;
    current = provider;
    return previous;
}

bool AskSaveFileName(SaveFileRecord* record) {
    return Provider().AskSaveFileName(record);
}

int ShowMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption,
                   uint32_t style) {
    return Provider().ShowMessageBox(owner, text, caption, style);
}

} // namespace platform
