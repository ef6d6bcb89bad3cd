#pragma once
// Window styles, show commands, position flags and the indices of the window and dialog slots.

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

namespace Style {
constexpr uint32_t Popup = 0x80000000;
constexpr uint32_t Child = 0x40000000;
constexpr uint32_t Visible = 0x10000000;
constexpr uint32_t Disabled = 0x08000000;
constexpr uint32_t ClipSiblings = 0x04000000; // always so here: windows never draw over others
constexpr uint32_t ClipChildren = 0x02000000; // always so here
constexpr uint32_t Caption = 0x00C00000;
constexpr uint32_t Border = 0x00800000;
constexpr uint32_t VScroll = 0x00200000;
constexpr uint32_t HScroll = 0x00100000;
constexpr uint32_t SysMenu = 0x00080000;
constexpr uint32_t Group = 0x00020000;
constexpr uint32_t TabStop = 0x00010000;
} // namespace Style

namespace ExStyle {
constexpr uint32_t Topmost = 0x00000008;
constexpr uint32_t NoActivate = 0x08000000;
} // namespace ExStyle

namespace ShowCommand {
constexpr int Hide = 0;
constexpr int Show = 5;
} // namespace ShowCommand

namespace PositionFlag {
constexpr uint32_t NoSize = 0x0001;
constexpr uint32_t NoMove = 0x0002;
constexpr uint32_t NoZOrder = 0x0004;
constexpr uint32_t NoActivate = 0x0010;
constexpr uint32_t ShowWindow = 0x0040;
constexpr uint32_t HideWindow = 0x0080;
} // namespace PositionFlag

// Where PlaceWindow puts a window in the z-order.
inline WindowHandle const InsertAtTop = nullptr;
inline WindowHandle const InsertAtBottom = reinterpret_cast<WindowHandle>(1);

// Indices of GetWindowSlot / SetWindowSlot for every window.
namespace WindowLong {
constexpr int Procedure = -4;
constexpr int Instance = -6;
constexpr int Id = -12;
constexpr int Style = -16;
constexpr int ExStyle = -20;
constexpr int UserData = -21;
} // namespace WindowLong

// Indices of the dialog slots (a dialog's extra bytes); each slot is pointer-sized.
namespace DialogLong {
constexpr int MessageResult = 0;
constexpr int Procedure = 4;
constexpr int User = 8;
constexpr int ExtraBytes = 12;
} // namespace DialogLong

// GetWindow relations.
namespace Relation {
constexpr uint32_t First = 0;
constexpr uint32_t Last = 1;
constexpr uint32_t Next = 2;
constexpr uint32_t Previous = 3;
constexpr uint32_t Owner = 4;
constexpr uint32_t Child = 5;
} // namespace Relation

constexpr int UseDefault = static_cast<int>(0x80000000);

} // namespace platform
