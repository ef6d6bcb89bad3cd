#pragma once
// The common save-file dialog: the caller fills a record and gets back the chosen full path
// in its name buffer.

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

// Hides the read-only check box.
constexpr uint32_t SaveFlagHideReadOnly = 4;

struct SaveFileRecord {
    uint32_t recordSize = sizeof(SaveFileRecord);
    WindowHandle owner = nullptr;
    // Pairs of description and pattern, each NUL-terminated, the list ended by a second NUL.
    const char16_t* filter = nullptr;
    // In: the proposed name (may be empty). Out: the chosen full path, NUL-terminated.
    char16_t* fileName = nullptr;
    uint32_t fileNameCapacity = 0; // in characters, the NUL included
    const char16_t* initialFolder = nullptr;
    const char16_t* title = nullptr;
    uint32_t flags = 0;
    // Added to a typed name that has no extension (without the dot).
    const char16_t* defaultExtension = nullptr;
};

// Runs the dialog modally; false when the user cancels or the dialog fails.
bool AskSaveFileName(SaveFileRecord* record);

} // namespace platform
