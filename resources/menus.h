#pragma once
// The program's menus and menu-bar records, for the learning page and the course browser; their
// numbers are in resources/menu_ids.h.

#include "platform/system/module.h"

#include <span>

std::span<const platform::MenuResource> ProgramMenus();
std::span<const platform::MenuBarResource> ProgramMenuBars();
