#include "app/show_error.h"

#include "platform/commdlg/message_box.h"
#include "resources/program_module.h"

void ShowError(uint32_t stringId) {
    char16_t text[300];
    platform::LoadStringResource(ProgramInstance(), stringId, text, 300);
    platform::ShowMessageBox(nullptr, text, u"Varnok", platform::BoxOk);
}

void ShowFileError(uint32_t stringId, const char16_t* path, const std::u16string& reason) {
    char16_t text[300];
    platform::LoadStringResource(ProgramInstance(), stringId, text, 300);
    std::u16string name(path);
    name.erase(0, name.rfind(u'/') + 1); // npos + 1 keeps it all
    const std::u16string message = std::u16string(text) + u"\n" + name + u": " + reason;
    platform::ShowMessageBox(nullptr, message.c_str(), u"Varnok", platform::BoxOk);
}
