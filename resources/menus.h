#pragma once
// The program's menus and menu-bar records: 106 for the learning page, 107 for the course
// browser.

#include "platform/system/module.h"

#include <span>

std::span<const platform::MenuResource> ProgramMenus();
std::span<const platform::MenuBarResource> ProgramMenuBars();
