#pragma once
// A dialog run from a template of the program's resources, modally or modeless.

#include "framework/wnd.h"
#include "platform/system/module.h"

#include <cstdint>

class Dialog : public Wnd {
public:
    // A modeless dialog leaves ModelessList here.
    ~Dialog() override;

    // Ends the dialog with 2.
    virtual void OnCancel();
    // Ends the dialog with 1.
    virtual void OnOK();

    platform::LResult DoModal(uint16_t templateId, platform::WindowHandle owner);
    bool CreateModeless(uint16_t templateId, platform::WindowHandle owner,
                        platform::Instance instance);

    int32_t modal = 0;
    uint32_t templateId = 0;
    int32_t fullScreen = 1;
    int32_t mainPage = 0;
};

platform::LResult DialogProc(platform::WindowHandle dialog, uint32_t message,
                             platform::WParam wParam, platform::LParam lParam);
bool IsDirectResultMessage(uint32_t message);
