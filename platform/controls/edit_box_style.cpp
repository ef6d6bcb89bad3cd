#include "platform/controls/edit_box_style.h"

#include "platform/controls/control_styles.h"
#include "platform/core/styles.h"

namespace platform {

EditBoxFlags EditBoxFlagsOf(uint32_t style) {
    EditBoxFlags flags;
    flags.multiLine = style & EditStyle::MultiLine;
    flags.wantReturn = style & EditStyle::WantReturn;
    flags.autoHScroll = style & EditStyle::AutoHScroll;
    flags.autoVScroll = style & EditStyle::AutoVScroll;
    flags.readOnly = style & EditStyle::ReadOnly;
    flags.border = style & Style::Border;
    flags.disabled = style & Style::Disabled;
    return flags;
}

} // namespace platform
