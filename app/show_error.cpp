#include "app/show_error.h"

#include "platform/commdlg/message_box.h"
#include "resources/program_module.h"

void ShowError(uint32_t stringId) {
    char16_t text[300];
    platform::LoadStringResource(ProgramInstance(), stringId, text, 300);
    platform::ShowMessageBox(nullptr, text, u"Varnok", platform::BoxOk);
}
