#pragma once
// Texts as JSON string literals for `vkc dump`.

#include "tools/vkc/out_buffer.h"

// Appends text (NUL-terminated UTF-16, or none for an empty text) as a quoted JSON string in
// UTF-8: \" \\ \n \r \t, \u00XX for the other control characters (DEL and C1 too), \uDXXX for a
// lone surrogate so that every code unit of the course stays visible.
void WriteJsonString(OutBuffer& out, const char16_t* text);
