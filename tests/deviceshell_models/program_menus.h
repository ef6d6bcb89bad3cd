#pragma once
// The program's own menus and bars, looked up by id for the tests.

#include "platform/deviceshell/menu_bar_state.h"
#include "platform/deviceshell/menu_template.h"
#include "resources/menus.h"

namespace platform {

inline const MenuTemplate* ProgramMenu(uint32_t id) {
    for (const MenuResource& menu : ProgramMenus())
        if (menu.id == id)
            return menu.menu;
    return nullptr;
}

inline const MenuBarTemplate* ProgramMenuBar(uint32_t id) {
    for (const MenuBarResource& bar : ProgramMenuBars())
        if (bar.id == id)
            return bar.menuBar;
    return nullptr;
}

inline MenuBarState ProgramBar(uint32_t id) {
    const MenuBarTemplate* bar = ProgramMenuBar(id);
    return bar ? MenuBarState(*bar, ProgramMenu(bar->menuId)) : MenuBarState();
}

} // namespace platform
