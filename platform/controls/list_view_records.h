#pragma once
// The records that list-view messages and notifications carry. Fields stand in the order the
// program fills them; which optional fields a message reads is said by the record's mask.

#include "platform/base/handle.h"
#include "platform/core/messages.h"

#include <cstdint>

namespace platform {

// Bits of RowRecord::mask: the fields that a message reads.
namespace RowField {
constexpr uint32_t Text = 0x0001;  // text (insert row, set row text)
constexpr uint32_t State = 0x0008; // state under stateMask (insert row, set row state)
} // namespace RowField

// One row (or one column of a row): lParam of InsertRow 4173, SetRowState 4139 and
// SetRowText 4212.
//  - InsertRow reads row and, by the mask, text (column 0) and state; returns the new row.
//  - SetRowState (wParam: row, -1 for every row) reads state and stateMask; the mask is not
//    looked at, since the message is about the state.
//  - SetRowText (wParam: row) reads column and text; the mask is not looked at.
struct RowRecord {
    uint32_t mask = 0;
    int32_t row = 0;
    int32_t column = 0;
    uint32_t state = 0;     // platform::RowState bits
    uint32_t stateMask = 0; // the state bits to change
    const char16_t* text = nullptr;
    int32_t textMax = 0; // unused by the messages above; kept for a reader's buffer size
};

// Bits of ColumnRecord::mask.
namespace ColumnField {
constexpr uint32_t Format = 0x0001;
constexpr uint32_t Width = 0x0002;
constexpr uint32_t Text = 0x0004;
} // namespace ColumnField

namespace ColumnFormat {
constexpr int32_t Left = 0;
constexpr int32_t Right = 1;
constexpr int32_t Center = 2;
} // namespace ColumnFormat

// lParam of InsertColumn 4193 (wParam: the new column's index); returns the index or -1.
struct ColumnRecord {
    uint32_t mask = 0;
    int32_t format = ColumnFormat::Left;
    int32_t width = 0; // pixels
    const char16_t* text = nullptr;
    int32_t textMax = 0;
    int32_t column = 0; // unused
};

// Notification -101, sent while the change happens (the row already holds its new state).
struct RowChangedRecord {
    NotifyHeader header;
    int32_t row = -1;
    int32_t column = 0;
    uint32_t newState = 0;
    uint32_t oldState = 0;
    uint32_t changed = 0; // which kind of change: RowChange::State
};

struct ListKeyRecord {
    NotifyHeader header;
    uint16_t virtualKey = 0;
};

namespace RowChange {
constexpr uint32_t State = 0x0008;
} // namespace RowChange

// Notification -176, sent when a label edit ends and while the editor still exists (message
// 4120 still gives it). text is the editor's final text, null when the edit was cancelled; row
// is -1 when the edited row went away during the edit.
struct LabelEditEndRecord {
    NotifyHeader header;
    int32_t row = -1;
    const char16_t* text = nullptr;
};

} // namespace platform
