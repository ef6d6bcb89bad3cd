#pragma once
// Message and notification numbers of the list view, with the row states, search flags and
// extended styles that they carry.

#include <cstdint>

namespace platform {

namespace ListViewMsg {
constexpr uint32_t DeleteRow = 4104;        // wParam: row
constexpr uint32_t DeleteAllRows = 4105;    //
constexpr uint32_t FindNextRow = 4108;      // wParam: start row (-1: from the top), lParam: flags
constexpr uint32_t GetLabelEditor = 4120;   // result: the edit box of a running label edit
constexpr uint32_t SetRowState = 4139;      // wParam: row (-1: every row), lParam: item record
constexpr uint32_t SetExtendedStyle = 4150; // wParam: mask (0: all), lParam: value
constexpr uint32_t SetSelectionMark = 4163; // lParam: row; result: the previous mark
constexpr uint32_t InsertRow = 4173;        // lParam: item record; result: the row or -1
constexpr uint32_t InsertColumn = 4193;     // wParam: index, lParam: column record
constexpr uint32_t SetRowText = 4212;       // wParam: row, lParam: item record (column, text)
constexpr uint32_t EditLabel = 4214;        // wParam: row; result: the label editor or null
// The view's first row: what a refill of the list keeps in place.
constexpr uint32_t GetTopRow = 4135; // result: the first row shown
constexpr uint32_t SetTopRow = 4352; // wParam: the row to show first (kept in range)
} // namespace ListViewMsg

namespace ListViewNotify {
constexpr int32_t RowChanged = -101;
constexpr int32_t EndLabelEdit = -176;
// A key the list does not use (a chord such as Ctrl+Z), for its parent: ListKeyRecord.
constexpr int32_t KeyDown = -155;
} // namespace ListViewNotify

// A row's state bits; the search flags of FindNextRow use the same values.
namespace RowState {
constexpr uint32_t Focused = 1;
constexpr uint32_t Selected = 2;
} // namespace RowState

namespace ListViewExStyle {
constexpr uint32_t FullRowSelect = 32;
} // namespace ListViewExStyle

} // namespace platform
