/*
 * Holds one replaceable function, asked anew for the owner window at each call; null without one.
 */
#include "files/save_dialog_owner.h"

namespace {

std::function<platform::Hwnd()> ownerFunction;

} // namespace

void SetSaveDialogOwner(std::function<platform::Hwnd()> owner) {
    ownerFunction = std::move(owner);
}

platform::Hwnd SaveDialogOwner() {
    return ownerFunction ? ownerFunction() : nullptr;
}
