#pragma once
// The list view window in report mode: columns, rows, single selection, full-row select,
// keyboard and taps, scrolling, and label editing through a child edit box. Every row change
// is sent to the parent at once as notification -101 (RowChangedRecord), so the parent reads
// the list back while the change is still being made; the end of a label edit is sent as
// -176 (LabelEditEndRecord) while the editor still exists. Messages and records:
// platform/controls/list_view_messages.h and list_view_records.h.

#include "platform/base/handle.h"
#include "platform/controls/list_view_messages.h"
#include "platform/controls/list_view_records.h"

#include <cstdint>

namespace platform {

LResult ListViewProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

} // namespace platform
