#pragma once
// The edit box's style bits read as plain flags. Kept apart from the edit model's header,
// whose option struct shares its name with the namespace of the style bits.

#include <cstdint>

namespace platform {

struct EditBoxFlags {
    bool multiLine = false;
    bool wantReturn = false;
    bool autoHScroll = false;
    bool autoVScroll = false;
    bool readOnly = false;
    bool border = false;
    bool disabled = false;
};

EditBoxFlags EditBoxFlagsOf(uint32_t windowStyle);

} // namespace platform
