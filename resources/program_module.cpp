#include "resources/program_module.h"

#include "resources/dialogs.h"
#include "resources/menus.h"

platform::Instance ProgramInstance() {
    // Built on first use, so the tables of the other files are complete by then.
    static const platform::Module module{
        .strings = ProgramStrings(),
        .dialogs = ProgramDialogs(),
        .menus = ProgramMenus(),
        .menuBars = ProgramMenuBars(),
        .icons = ProgramIcons(),
    };
    return &module;
}
