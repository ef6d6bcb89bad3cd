#pragma once
// The window handles of the open modeless dialogs, offered every message by the message loop.

#include "model/ptr_array.h"

extern PtrArray ModelessList;
