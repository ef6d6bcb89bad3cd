#include "platform/commdlg/dialog_provider.h"

#include "platform/system/utf.h"

#include <cstdio>
#include <string>

namespace platform {

namespace {

class FallbackDialogs : public CommonDialogProvider {
public:
    bool GetSaveFileName(SaveFileRecord*) override { return false; }
    int MessageBox(Hwnd, const char16_t* text, const char16_t* caption, uint32_t) override {
        std::string line = ToUtf8(caption) + ": " + ToUtf8(text) + "\n";
        std::fwrite(line.data(), 1, line.size(), stderr);
        return BoxAnswerOk;
    }
};

FallbackDialogs fallback;
CommonDialogProvider* current = nullptr;

CommonDialogProvider& Provider() {
    return current != nullptr ? *current : fallback;
}

} // namespace

CommonDialogProvider* SetCommonDialogProvider(CommonDialogProvider* provider) {
    CommonDialogProvider* previous = current;
    current = provider;
    return previous;
}

bool GetSaveFileName(SaveFileRecord* record) {
    return Provider().GetSaveFileName(record);
}

int MessageBox(Hwnd owner, const char16_t* text, const char16_t* caption, uint32_t style) {
    return Provider().MessageBox(owner, text, caption, style);
}

} // namespace platform
