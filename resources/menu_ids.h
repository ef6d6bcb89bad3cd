#pragma once
// The numbers of the program's menus, menu-bar buttons and commands, written once: the menus
// (resources/menus.cpp), the pages that take the commands and the tests name them here.

#include <cstdint>

namespace MenuId {
inline constexpr uint32_t LearningPage = 106;
inline constexpr uint32_t Browser = 107;
} // namespace MenuId

// The learning page's menu-bar buttons, each opening its menu.
namespace MenuButtonId {
inline constexpr uint16_t File = 40001;
inline constexpr uint16_t Course = 40016;
inline constexpr uint16_t Lesson = 40026;
} // namespace MenuButtonId

namespace CommandId {
// The done button and OK: the dialog manager's default id.
inline constexpr uint16_t Done = 1;
inline constexpr uint16_t About = 40004;
inline constexpr uint16_t EditLessons = 40007;
inline constexpr uint16_t AToB = 40008;
inline constexpr uint16_t BToA = 40009;
inline constexpr uint16_t AddEntries = 40014;
inline constexpr uint16_t New = 40015;
inline constexpr uint16_t Save = 40022;
inline constexpr uint16_t SaveAs = 40023;
inline constexpr uint16_t Exit = 40024;
inline constexpr uint16_t Reset = 40029;
} // namespace CommandId
