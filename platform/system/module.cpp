/*
 * Looks up a module's resources by id in its tables. The lookups share FindById, which scans one
 * table, and each public function then unwraps the entry it found: text is copied out, the other
 * kinds come back as the pointer the table stores. A null instance counts as having no resources.
 */
#include "platform/system/module.h"

namespace platform {

namespace {

// Resource tables are short; a walk through them is all a lookup needs.
template <typename Resource>
const Resource* FindById(std::span<const Resource> table, uint32_t id) {
    // With duplicate ids the first entry wins.
    for (const Resource& resource : table)
        if (resource.id == id)
            return &resource;
    return nullptr;
}

} // namespace

int LoadStringResource(Instance instance, uint32_t id, char16_t* buffer, int capacity) {
    if (buffer == nullptr || capacity <= 0)
        return 0;
    // Cleared first, so the failing returns below leave an empty string.
    buffer[0] = 0;
    if (instance == nullptr)
        return 0;
    const StringResource* found = FindById(instance->strings, id);
    if (found == nullptr)
        return 0;
    size_t count = found->text.size();
    // With capacity 5, "Settings" is cut to "Sett" and 4 is returned.
    if (count > static_cast<size_t>(capacity - 1))
        count = static_cast<size_t>(capacity - 1);
    found->text.copy(buffer, count);
    buffer[count] = 0;
    return static_cast<int>(count);
}

const DialogTemplate* FindDialogTemplate(Instance instance, uint32_t id) {
    const DialogResource* found = instance ? FindById(instance->dialogs, id) : nullptr;
    return found ? found->dialog : nullptr;
}

const MenuTemplate* FindMenu(Instance instance, uint32_t id) {
    const MenuResource* found = instance ? FindById(instance->menus, id) : nullptr;
    return found ? found->menu : nullptr;
}

const MenuBarTemplate* FindMenuBar(Instance instance, uint32_t id) {
    const MenuBarResource* found = instance ? FindById(instance->menuBars, id) : nullptr;
    return found ? found->menuBar : nullptr;
}

const IconResource* FindIcon(Instance instance, uint32_t id) {
    const IconEntry* found = instance ? FindById(instance->icons, id) : nullptr;
    return found ? found->icon : nullptr;
}

} // namespace platform
