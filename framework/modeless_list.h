#pragma once
// The window handles of the open modeless dialogs, offered every message by the message loop.
// It is constant-initialised (empty, no storage) before any dynamic initialiser runs, and its
// storage is released after every exit handler that a static object registers, so the
// application's static objects may use it from their constructors to their exit handlers.

#include "model/ptr_array.h"

extern PtrArray ModelessList;
