#pragma once
// Why a course file did not open, load or save, for the line below the error box's text: the
// system's own words where the system refused ("Permission denied", "No space left on
// device"), else what was wrong with the file.

#include <string>

// After Course::Read gave NotOpened.
std::u16string OpenFailureReason();
// After Course::Read gave Failed for the file at path.
std::u16string LoadFailureReason(const char16_t* path);
// After a file loaded with texts longer than a course file stores, cut to fit.
std::u16string CutTextsReason();
// After Course::Write failed.
std::u16string SaveFailureReason();
