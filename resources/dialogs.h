#pragma once
// The program's dialog templates (105 About, 107 Edit Lessons, 108 the learning page,
// 109 Add Entries, 112 Edit Entry) and its icon 104.

#include "platform/system/module.h"

#include <span>

std::span<const platform::DialogResource> ProgramDialogs();
std::span<const platform::IconEntry> ProgramIcons();
