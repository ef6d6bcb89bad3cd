#pragma once
// Style bits of the controls (the low 16 bits of a control's style).

#include "platform/dialogs/item_messages.h"

#include <cstdint>

namespace platform {

namespace StaticStyle {
constexpr uint32_t Left = 0x0000;
constexpr uint32_t Center = 0x0001;
constexpr uint32_t Right = 0x0002;
constexpr uint32_t Icon = 0x0003;
constexpr uint32_t TypeMask = 0x000F;
constexpr uint32_t NoPrefix = 0x0080;
} // namespace StaticStyle

namespace ComboBoxStyle {
constexpr uint32_t DropDownList = 0x0003;
constexpr uint32_t Sort = 0x0100;
} // namespace ComboBoxStyle

namespace ListViewStyle {
constexpr uint32_t Report = 0x0001;
constexpr uint32_t SingleSelection = 0x0004;
constexpr uint32_t ShowSelectionAlways = 0x0008;
constexpr uint32_t EditLabels = 0x0200;
constexpr uint32_t NoColumnHeader = 0x4000;
} // namespace ListViewStyle

} // namespace platform
