#pragma once
// The program's dialog templates (About, Edit Lessons, the learning page, Add Entries, Edit
// Entry) and its icon; their numbers are in resources/dialog_ids.h.

#include "platform/system/module.h"

#include <span>

std::span<const platform::DialogResource> ProgramDialogs();
std::span<const platform::IconEntry> ProgramIcons();
