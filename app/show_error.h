#pragma once
// The one way the course files report a failure: a message box with a string-table text.

#include <cstdint>
#include <string>

// Shows the program's string stringId in a box without owner, captioned "Varnok", with an OK
// button, and waits until it is closed.
void ShowError(uint32_t stringId);
// The same box for a failure with a file: the string, and below it the file's name and why
// ("words.vkc: Permission denied").
void ShowFileError(uint32_t stringId, const char16_t* path, const std::u16string& reason);

constexpr uint32_t StringCourseLoadingError = 2000;
constexpr uint32_t StringCourseSaveError = 2001;
