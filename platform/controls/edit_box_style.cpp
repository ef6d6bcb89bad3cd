/*
 * Turns the window's style word into separate bools, one mask test each; a nonzero result becomes
 * true, so where a bit sits in the word does not matter.
 */
#include "platform/controls/edit_box_style.h"

#include "platform/controls/control_styles.h"
#include "platform/core/styles.h"

namespace platform {

EditBoxFlags EditBoxFlagsOf(uint32_t style) {
    EditBoxFlags flags;
    flags.multiLine = style & EditBoxStyle::MultiLine;
    flags.wantReturn = style & EditBoxStyle::WantReturn;
    flags.autoHScroll = style & EditBoxStyle::AutoHScroll;
    flags.autoVScroll = style & EditBoxStyle::AutoVScroll;
    flags.readOnly = style & EditBoxStyle::ReadOnly;
    flags.border = style & Style::Border;
    flags.disabled = style & Style::Disabled;
    return flags;
}

} // namespace platform
