#pragma once
// The few control styles and messages that the dialog manager itself uses: it finds the push
// buttons and clicks one by its shortcut, gives a static its icon and selects an edit box's
// text when Tab brings the focus there. They live here, below the controls, which include this
// header.

#include <cstdint>

namespace platform {

namespace ButtonStyle {
constexpr uint32_t PushButton = 0x0000;
constexpr uint32_t DefaultPushButton = 0x0001;
constexpr uint32_t TypeMask = 0x000F;
} // namespace ButtonStyle

// Edit box styles: the key legend tells a box of many lines (Enter: a new line) from a box of
// one that keeps Enter to end an edit.
namespace EditBoxStyle {
constexpr uint32_t Left = 0x0000;
constexpr uint32_t MultiLine = 0x0004;
constexpr uint32_t AutoVScroll = 0x0040;
constexpr uint32_t AutoHScroll = 0x0080;
constexpr uint32_t ReadOnly = 0x0800;
constexpr uint32_t WantReturn = 0x1000;
} // namespace EditBoxStyle

// Button messages.
namespace ButtonMsg {
constexpr uint32_t Click = 245;
} // namespace ButtonMsg

// Static messages.
namespace StaticMsg {
constexpr uint32_t SetIcon = 368; // lParam: the IconResource an icon static shows
} // namespace StaticMsg

namespace EditMsg {
// wParam: start, lParam: end (signed). Start -1 drops the selection; end -1 means the end of
// the text. The dialog manager sends (0, -1) when the keyboard moves the focus to the box.
constexpr uint32_t SetSelection = 177;
// Result: the rows of text above the view (low word) and below it (high word).
constexpr uint32_t HiddenRows = 186;
} // namespace EditMsg

} // namespace platform
