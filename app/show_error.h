#pragma once
// The one way the program reports a failure of its course files: a message box with a text of
// its string table (resources/string_ids.h).

#include <cstdint>
#include <string>

// Shows the program's string stringId in a box without owner, captioned "Varnok", with an OK
// button, and waits until it is closed.
void ShowError(uint32_t stringId);
// The same box for a failure with a file: the string, and below it the file's name and why
// ("words.vkc: Permission denied").
void ShowFileError(uint32_t stringId, const char16_t* path, const std::u16string& reason);
// The last part of path as a box names it: on one row, a control character (a line feed a
// file name may hold) shown as its picture.
std::u16string FileNameForBox(const char16_t* path);
