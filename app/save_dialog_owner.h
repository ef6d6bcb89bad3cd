#pragma once
// The save-file dialog's owner: the learning page's window, or none when it no longer exists.
// The model cannot know that window, so the application tells it here.

#include "platform/base/handle.h"

#include <functional>

void SetSaveDialogOwner(std::function<platform::WindowHandle()> owner);
// The current owner; none when no function is set.
platform::WindowHandle SaveDialogOwner();
