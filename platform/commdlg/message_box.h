#pragma once
// The message box: a text, a caption and buttons, shown modally.

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

// Styles: the low bits choose the buttons; 0 is an OK button alone, without an icon.
constexpr uint32_t BoxOk = 0;
// Yes and No buttons; No is the default, and Esc answers No.
constexpr uint32_t BoxYesNo = 4;
constexpr uint32_t BoxButtonsMask = 0xF;

// Answers: the button that closed the box.
constexpr int BoxAnswerOk = 1;
constexpr int BoxAnswerCancel = 2;
constexpr int BoxAnswerYes = 6;
constexpr int BoxAnswerNo = 7;

int ShowMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption,
                   uint32_t style);

} // namespace platform
