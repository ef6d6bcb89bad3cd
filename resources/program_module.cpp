#include "resources/program_module.h"

platform::Instance ProgramInstance() {
    // Built on first use, so the tables of the other files are complete by then.
    static const platform::Module module{
        .strings = ProgramStrings(),
        .dialogs = {},
        .menus = {},
        .menuBars = {},
        .icons = {},
    };
    return &module;
}
