#pragma once
// A program module's resources: its string table, dialog templates, menus, menu-bar records
// and icons. A module is plain data that the program defines; its address is the instance
// handle that the program passes to the platform.

#include <cstdint>
#include <span>
#include <string_view>

namespace platform {

struct DialogTemplate;  // platform/dialogs/dialog_template.h
struct MenuTemplate;    // platform/deviceshell/menu_template.h
struct MenuBarTemplate; // platform/deviceshell/menu_template.h
struct IconResource;    // platform/gdi/icon.h

struct StringResource {
    uint32_t id;
    std::u16string_view text;
};

struct DialogResource {
    uint32_t id;
    const DialogTemplate* dialog;
};

struct MenuResource {
    uint32_t id;
    const MenuTemplate* menu;
};

struct MenuBarResource {
    uint32_t id;
    const MenuBarTemplate* menuBar;
};

struct IconEntry {
    uint32_t id;
    const IconResource* icon;
};

struct Module {
    std::span<const StringResource> strings;
    std::span<const DialogResource> dialogs;
    std::span<const MenuResource> menus;
    std::span<const MenuBarResource> menuBars;
    std::span<const IconEntry> icons;
};

using Instance = const Module*;

// Copies the string with the given id into buffer (at most capacity - 1 characters and a NUL)
// and returns the number of characters copied; 0 when the module has no such string.
int LoadStringResource(Instance instance, uint32_t id, char16_t* buffer, int capacity);

const DialogTemplate* FindDialogTemplate(Instance instance, uint32_t id);
const MenuTemplate* FindMenu(Instance instance, uint32_t id);
const MenuBarTemplate* FindMenuBar(Instance instance, uint32_t id);
const IconResource* FindIcon(Instance instance, uint32_t id);

} // namespace platform
