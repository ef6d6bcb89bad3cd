#pragma once
// The save-file dialog's list of folders and files (platform-internal): one entry a row, a
// folder marked with a slash, the selection reversed. Up, Down, Home, End, Page Up and Page Down
// move the selection; Enter or a tap chooses the entry, which the parent learns as command
// (list id, SaveListChosen) with the entry's index in lParam.

#include "platform/base/handle.h"

#include <cstdint>

namespace platform {

class WindowSystem;
class SaveDialogModel;

inline constexpr char16_t SaveListClassName[] = u"SaveFileList";
constexpr uint16_t SaveListChosen = 1;

// Shows the model's entries from the first, with the first selected. The model must outlive
// the list or be replaced first.
void SetSaveListModel(WindowHandle list, const SaveDialogModel* model);
// The selected entry's index, or -1 when the list is empty.
int GetSaveListSelection(WindowHandle list);

void RegisterSaveListClass(WindowSystem& system);

} // namespace platform
