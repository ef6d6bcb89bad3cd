#pragma once
// A dialog run from a template of the program's resources, modally or modeless.

#include "framework/wnd.h"
#include "platform/dialogs/dialogs.h"
#include "platform/system/module.h"

#include <cstdint>

class Dialog : public Wnd {
public:
    // A modeless dialog leaves ModelessList here.
    ~Dialog() override;

    // Ends the dialog with DialogCancelId.
    virtual void OnCancel();
    // Ends the dialog with DialogOkId.
    virtual void OnOK();

    platform::LResult DoModal(uint16_t templateId, platform::WindowHandle owner);
    bool CreateModeless(uint16_t templateId, platform::WindowHandle owner,
                        platform::Instance instance);

    int32_t modal = 0;
    uint32_t templateId = 0;
    int32_t fullScreen = 1;
    int32_t mainPage = 0;
};

// The procedure of every dialog the program runs: it hands messages to the attached object.
// Direct-result messages (platform::IsDialogDirectResult) return the handler's answer, the
// others store it as the dialog's message result.
platform::LResult DialogProc(platform::WindowHandle dialog, uint32_t message,
                             platform::WParam wParam, platform::LParam lParam);

// The ids of OK and Cancel, which end a dialog with themselves.
using platform::DialogCancelId;
using platform::DialogOkId;
// Besides a button's click (code 0), the other notification code that makes a command OK or
// Cancel.
inline constexpr uint16_t AlternateClickCode = 4096;
