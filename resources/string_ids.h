#pragma once
// The numbers of the program's strings, written once: the string table (resources/strings.cpp),
// the menus whose captions they are, the code and the tests name them here.

#include <cstdint>

namespace StringId {
// Names the program and titles its top-level windows.
inline constexpr uint32_t ProgramName = 100;
inline constexpr uint32_t CourseLoadingError = 2000;
inline constexpr uint32_t CourseSaveError = 2001;
// Captions of the menu-bar buttons.
inline constexpr uint32_t FileMenu = 40003;
inline constexpr uint32_t CourseMenu = 40017;
inline constexpr uint32_t NewButton = 40018;
inline constexpr uint32_t LessonMenu = 40028;
} // namespace StringId
