#pragma once
// The document list: a list of the documents in a folder and the folders one level down,
// with name, folder, date and size columns. Choosing a row (Enter or a tap) sends the parent
// Msg::Notify with a DocChosenRecord; message 1624 reads the folder again. Its window text,
// when not empty, is shown as a title line above the list.

#include "platform/base/handle.h"
#include "platform/controls/document_list_records.h"

#include <cstdint>

namespace platform {

inline constexpr char16_t DocumentListClassName[] = u"DocumentList";

// Creates the control as a child of record->parent, filling the parent's client area, from
// the creation record; null when the record is missing, its size is neither 24 nor the
// record's own size, or the parent is no window.
WindowHandle CreateDocumentList(const DocListCreateRecord* record);
// Reads the folder again (DocListMsg::Refresh), for callers that name no message.
void RefreshDocumentList(WindowHandle list);

LResult DocumentListProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam);

} // namespace platform
