#pragma once
// The one way the course files report a failure: a message box with a string-table text.

#include <cstdint>

// Shows the program's string stringId in a box without owner, captioned "Varnok", with an OK
// button, and waits until it is closed.
void ShowError(uint32_t stringId);

constexpr uint32_t StringCourseLoadingError = 2000;
constexpr uint32_t StringCourseSaveError = 2001;
