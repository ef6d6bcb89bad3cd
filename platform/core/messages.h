#pragma once
// Message numbers of the window system, the queued message and the records that messages carry.

#include "platform/base/handle.h"
#include "platform/system/module.h"

#include <cstdint>

namespace platform {

namespace Msg {
constexpr uint32_t Null = 0;
constexpr uint32_t Create = 1;
constexpr uint32_t Destroy = 2;
constexpr uint32_t Move = 3;
constexpr uint32_t Size = 5;
constexpr uint32_t Activate = 6;
constexpr uint32_t SetFocus = 7;
constexpr uint32_t KillFocus = 8;
constexpr uint32_t Enable = 10;
constexpr uint32_t SetText = 12;
constexpr uint32_t GetText = 13;
constexpr uint32_t GetTextLength = 14;
constexpr uint32_t Paint = 15;
constexpr uint32_t Close = 16;
constexpr uint32_t Quit = 18;
constexpr uint32_t EraseBackground = 20;
constexpr uint32_t ShowWindow = 24;
// Owner-drawn list queries, answered directly by a dialog procedure (no control here sends them).
constexpr uint32_t VirtualKeyToItem = 46;
constexpr uint32_t CharToItem = 47;
constexpr uint32_t SetFont = 48;
constexpr uint32_t QueryDragIcon = 55;
constexpr uint32_t CompareItem = 57;
constexpr uint32_t WindowPosChanged = 71;
constexpr uint32_t Notify = 78;
constexpr uint32_t Help = 83;
constexpr uint32_t NcDestroy = 130;
constexpr uint32_t GetDialogCode = 135;
constexpr uint32_t KeyDown = 256;
constexpr uint32_t KeyUp = 257;
constexpr uint32_t Char = 258;
constexpr uint32_t InitDialog = 272;
constexpr uint32_t Command = 273;
constexpr uint32_t CtlColorMessageBox = 306;
constexpr uint32_t CtlColorEdit = 307;
constexpr uint32_t CtlColorListBox = 308;
constexpr uint32_t CtlColorButton = 309;
constexpr uint32_t CtlColorDialog = 310;
constexpr uint32_t CtlColorScrollBar = 311;
constexpr uint32_t CtlColorStatic = 312;
constexpr uint32_t LButtonDown = 513;
constexpr uint32_t LButtonUp = 514;
// The wheel: the high word of wParam holds the signed turn (120 a notch, > 0 away from the
// user), lParam the screen pixel under the pointer. Unhandled, it goes to the parent.
constexpr uint32_t MouseWheel = 522;
constexpr uint32_t Cut = 768;
constexpr uint32_t Copy = 769;
constexpr uint32_t Paste = 770;
constexpr uint32_t Undo = 772;
constexpr uint32_t User = 1024;
} // namespace Msg

// Dialog messages (from the user range).
namespace DialogMsg {
constexpr uint32_t GetDefaultId = 1024;
constexpr uint32_t SetDefaultId = 1025;
constexpr uint32_t HasDefaultId = 0x534B; // high word of the answer to GetDefaultId
} // namespace DialogMsg

// Answers to Msg::GetDialogCode: which keys a control keeps from the dialog manager.
namespace DialogCode {
constexpr uint32_t WantArrows = 0x0001;
constexpr uint32_t WantTab = 0x0002;
constexpr uint32_t WantAllKeys = 0x0004;
constexpr uint32_t HasSetSelection = 0x0008;
constexpr uint32_t DefaultPushButton = 0x0010;
constexpr uint32_t PushButton = 0x0020;
constexpr uint32_t Static = 0x0100;
constexpr uint32_t WantChars = 0x0080;
constexpr uint32_t Button = 0x2000;
} // namespace DialogCode

// wParam of Msg::Activate.
namespace ActivateState {
constexpr WParam Inactive = 0;
constexpr WParam Active = 1;
constexpr WParam ClickActive = 2;
} // namespace ActivateState

// Notification code of a button's command.
constexpr uint16_t ButtonClicked = 0;

// Mouse key state in wParam of the button messages.
constexpr WParam MouseLeftButton = 1;

struct Message {
    WindowHandle window = nullptr;
    uint32_t message = 0;
    WParam wParam = 0;
    LParam lParam = 0;
    uint32_t time = 0;
    Point point;
    // Key messages made from input: the typed character (for TranslateKeys) and the
    // modifiers held (Shift, Ctrl, Alt as in platform::KeyModifier).
    char32_t character = 0;
    uint8_t modifiers = 0;
};

// The record that lParam of Msg::Create points to; the creation parameter comes first.
struct CreateRecord {
    void* createParam = nullptr;
    Instance instance = nullptr;
    MenuHandle menu = nullptr;
    WindowHandle parent = nullptr;
    int32_t height = 0;
    int32_t width = 0;
    int32_t y = 0;
    int32_t x = 0;
    uint32_t style = 0;
    const char16_t* title = nullptr;
    const char16_t* className = nullptr;
    uint32_t exStyle = 0;
};

// The header that every notification record (lParam of Msg::Notify) starts with.
struct NotifyHeader {
    WindowHandle source = nullptr;
    uintptr_t sourceId = 0;
    int32_t code = 0;
};

constexpr uint16_t LowWord(uintptr_t value) {
    return static_cast<uint16_t>(value & 0xFFFF);
}
constexpr uint16_t HighWord(uintptr_t value) {
    return static_cast<uint16_t>((value >> 16) & 0xFFFF);
}
constexpr WParam MakeWParam(uint16_t low, uint16_t high) {
    return static_cast<WParam>(low) | (static_cast<WParam>(high) << 16);
}
constexpr LParam MakeLParam(int low, int high) {
    return static_cast<LParam>(static_cast<uint32_t>(static_cast<uint16_t>(low)) |
                               (static_cast<uint32_t>(static_cast<uint16_t>(high)) << 16));
}
// Signed coordinates packed by MakeLParam.
constexpr int32_t LParamX(LParam value) {
    return static_cast<int16_t>(value & 0xFFFF);
}
constexpr int32_t LParamY(LParam value) {
    return static_cast<int16_t>((value >> 16) & 0xFFFF);
}

} // namespace platform
