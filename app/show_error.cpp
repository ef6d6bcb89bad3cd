/*
 * Loads the text from the string table into a buffer of 300 units and shows it in a box without
 * owner; for a file, the name and the reason follow on the next line.
 */
#include "app/show_error.h"

#include "platform/commdlg/message_box.h"
#include "platform/render/hidden_chars.h"
#include "resources/program_module.h"

void ShowError(uint32_t stringId) {
    char16_t text[300];
    platform::LoadStringResource(ProgramInstance(), stringId, text, 300);
    platform::ShowMessageBox(nullptr, text, u"Varnok", platform::BoxOk);
}

void ShowFileError(uint32_t stringId, const char16_t* path, const std::u16string& reason) {
    char16_t text[300];
    platform::LoadStringResource(ProgramInstance(), stringId, text, 300);
    const std::u16string message =
        std::u16string(text) + u"\n" + FileNameForBox(path) + u": " + reason;
    platform::ShowMessageBox(nullptr, message.c_str(), u"Varnok", platform::BoxOk);
}

std::u16string FileNameForBox(const char16_t* path) {
    // path must not be null. For /home/user/words.vkc the last slash is at 10, so 11 units go and
    // words.vkc remains.
    std::u16string name(path);
    name.erase(0, name.rfind(u'/') + 1); // npos + 1 keeps it all
    for (char16_t& unit : name)
        if (unit < 0x20 || unit == 0x7F) // a surrogate is never one of these
            unit = char16_t(platform::VisibleChar(unit));
    return name;
}
