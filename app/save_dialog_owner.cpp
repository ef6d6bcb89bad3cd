/*
 * Keeps one function for the whole program and calls it at each request for the owner.
 */
#include "app/save_dialog_owner.h"

namespace {

std::function<platform::WindowHandle()> ownerFunction;

} // namespace

void SetSaveDialogOwner(std::function<platform::WindowHandle()> owner) {
    ownerFunction = std::move(owner);
}

platform::WindowHandle SaveDialogOwner() {
    return ownerFunction ? ownerFunction() : nullptr;
}
