#pragma once
// The program's own module: its string table, dialog templates, menus, menu-bar records and
// icons. Each kind of resource is defined in its own file and listed here.

#include "platform/system/module.h"

#include <span>

platform::Instance ProgramInstance();

// The tables behind the module, one file each.
std::span<const platform::StringResource> ProgramStrings();
