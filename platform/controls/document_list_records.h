#pragma once
// The document list control's creation record, its message and its notification record.
// The records keep their field order on every build; on a 32-bit build they have the byte
// layout that callers that count bytes expect (24-byte creation record, path at offset 16 of
// the notification), and a 64-bit build widens the pointer fields.

#include "platform/base/handle.h"
#include "platform/core/messages.h"

#include <cstddef>
#include <cstdint>

namespace platform {

struct DocListCreateRecord {
    uint32_t size = 0;                // 24, or sizeof(DocListCreateRecord)
    WindowHandle parent = nullptr;    // the control's parent; it gets the notifications
    const char16_t* folder = nullptr; // null: the working folder
    // A description and a pattern, each NUL-terminated, then one more NUL; more pairs may
    // follow. Patterns may be several, separated by ';'. Null lists every file.
    const char16_t* filter = nullptr;
    uint16_t filterIndex = 0; // which pair of the filter applies (0 and 1: the first)
    uint16_t controlId = 0;
    uint32_t flags = 0; // window style bits of the control; Style::Child is always added
};

// The record size that the device's callers give.
constexpr uint32_t DocListCreateRecordSize = 24;

namespace DocListMsg {
constexpr uint32_t Refresh = 1624; // both parameters 0: read the folder again
} // namespace DocListMsg

namespace DocListNotify {
constexpr int32_t DocumentChosen = 11000;
} // namespace DocListNotify

// lParam of the parent's Msg::Notify (wParam: the control id) for DocumentChosen.
struct DocChosenRecord {
    NotifyHeader header;
    int32_t index = -1;             // the chosen row
    const char16_t* path = nullptr; // the full path, NUL-terminated; valid during the send
};

static_assert(sizeof(void*) != 4 || (sizeof(DocListCreateRecord) == DocListCreateRecordSize &&
                                     offsetof(DocChosenRecord, path) == 16),
              "32-bit byte layout of the document list records");

} // namespace platform
