#include "platform/controls/document_list.h"

#include "platform/controls/control_classes.h"
#include "platform/controls/control_keys.h"
#include "platform/controls/control_paint.h"
#include "platform/controls/list_view_model.h"
#include "platform/core/default_proc.h"
#include "platform/core/descriptor_watch.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/paint.h"
#include "platform/core/styles.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/window_cells.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/render/text_cells.h"
#include "platform/system/doc_folder.h"
#include "platform/system/folder_watch.h"
#include "platform/system/name_match.h"

#include <algorithm>
#include <ctime>
#include <iterator>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr char16_t EmptyLine[] = u"No course files here yet. Choose New to start one.";
constexpr char16_t UnreadableLine[] = u"This folder cannot be read.";

struct DocListState : WindowData {
    std::u16string folder;   // empty: the working folder
    std::u16string patterns; // empty: every file
    std::vector<DocumentInfo> documents;
    bool readable = true;
    int width = -1; // the cells the columns were laid out for
    ListViewModel model{ListViewOptions{.singleSelection = true, .header = true}};
    FolderWatch watch; // armed at every read of the folder
};

// Posted while the folder's change notices are pending (wParam: their descriptor).
constexpr uint32_t FolderNoticeMsg = Msg::User + 0x70;

DocListState* State(WindowHandle window) {
    return dynamic_cast<DocListState*>(GetWindowData(window));
}

// The fixed columns; the name and the folder share what is left, two to one.
constexpr int DateCells = 17; // "2026-12-16 15:55" and a blank
constexpr int SizeCells = 10; // "1023.9 KB" and a blank

// The same columns in the screen's units: on a pixel screen as wide as their longest text.
int DateWidth() {
    return ScreenShowsPixels() ? TextWidthUnits(u"2026-12-16 15:55  ") : DateCells;
}
int SizeWidth() {
    return ScreenShowsPixels() ? TextWidthUnits(u"1023.9 KB  ") : SizeCells;
}

std::u16string Ascii(const std::string& text) {
    return std::u16string(text.begin(), text.end());
}

std::u16string DateText(int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm local{};
    if (!localtime_r(&t, &local))
        return u"";
    char buffer[32];
    const size_t n = std::strftime(buffer, sizeof buffer, "%Y-%m-%d %H:%M", &local);
    return Ascii(std::string(buffer, n));
}

// bytes / scale in tenths, rounded to the nearest (half up).
uint64_t Tenths(uint64_t bytes, uint64_t scale) {
    return bytes / scale * 10 + ((bytes % scale) * 10 + scale / 2) / scale;
}

// Bytes below 1 KB as they are; above, to the nearest tenth of the largest unit that keeps
// the rounded number below 1024 (1076 bytes: "1.1 KB").
std::u16string SizeText(uint64_t bytes) {
    if (bytes < 1024)
        return Ascii(std::to_string(bytes) + " B");
    constexpr const char* Units[] = {" KB", " MB", " GB", " TB", " PB"};
    uint64_t scale = 1024;
    size_t unit = 0;
    while (unit + 1 < std::size(Units) && Tenths(bytes, scale) >= 10240) {
        scale *= 1024;
        ++unit;
    }
    const uint64_t tenths = Tenths(bytes, scale);
    return Ascii(std::to_string(tenths / 10) + "." + std::to_string(tenths % 10) + Units[unit]);
}

int TitleRows(WindowHandle window) {
    return WindowTextLength(window) > 0 ? 1 : 0;
}

// Reads the folder again and fills the rows, keeping the chosen document selected when it is
// still there, else the first one.
void Refresh(WindowHandle window, DocListState& state) {
    std::u16string selectedPath;
    if (const int32_t row = state.model.FindNextRow(-1, RowState::Selected); row >= 0)
        selectedPath = state.documents[static_cast<size_t>(row)].path;
    state.documents.clear();
    // Watched from before the read, so that a change during it is not missed.
    if (const int previous = state.watch.FileDescriptor(); previous >= 0)
        StopWatchingDescriptor(previous);
    state.watch.Watch(state.folder, state.patterns);
    if (const int notices = state.watch.FileDescriptor(); notices >= 0)
        WatchDescriptor(notices, window, FolderNoticeMsg);
    state.readable = ScanDocuments(state.folder, state.patterns.empty() ? u"*" : state.patterns,
                                   state.documents);
    state.model.DeleteAllRows();
    int32_t select = state.documents.empty() ? -1 : 0;
    for (size_t i = 0; i < state.documents.size(); ++i) {
        const DocumentInfo& doc = state.documents[i];
        const int32_t row = state.model.InsertRow(static_cast<int32_t>(i), doc.name);
        state.model.SetRowText(row, 1, doc.folder);
        state.model.SetRowText(row, 2, DateText(doc.modified));
        state.model.SetRowText(row, 3, SizeText(doc.size));
        if (doc.path == selectedPath)
            select = row;
    }
    if (select >= 0) {
        state.model.Click(select);
        state.model.EnsureVisible(select);
    }
    InvalidateArea(window, nullptr, true);
}

void SetViewRows(WindowHandle window, DocListState& state) {
    state.model.SetViewRows(std::max(1, GetClientCells(window).Height() - TitleRows(window)));
}

// Columns that fit the width. The model is made anew, so the rows are read again.
void Layout(WindowHandle window, DocListState& state) {
    const int width = GetClientCells(window).Width();
    state.width = width;
    const int rest = std::max(0, width - DateWidth() - SizeWidth());
    const int name = rest * 2 / 3;
    const ListColumn columns[] = {
        {u"Name", name, ColumnAlign::Left},
        {u"Folder", rest - name, ColumnAlign::Left},
        {u"Date", DateWidth(), ColumnAlign::Left},
        {u"Size", SizeWidth(), ColumnAlign::Right},
    };
    ListViewModel fresh(state.model.Options());
    for (const ListColumn& column : columns)
        fresh.InsertColumn(fresh.ColumnCount(), column);
    state.model = std::move(fresh);
    SetViewRows(window, state);
    Refresh(window, state);
}

// Sends the choice of row to the parent. The path is copied first: the parent may refresh
// the list while it handles the notification.
void Choose(WindowHandle window, int32_t row) {
    DocListState* state = State(window);
    if (!state || row < 0 || row >= static_cast<int32_t>(state->documents.size()))
        return;
    const std::u16string path = state->documents[static_cast<size_t>(row)].path;
    DocChosenRecord record;
    record.header.source = window;
    record.header.sourceId = static_cast<uintptr_t>(ControlId(window));
    record.header.code = DocListNotify::DocumentChosen;
    record.index = row;
    record.path = path.c_str();
    SendMessage(GetParent(window), Msg::Notify, record.header.sourceId,
                reinterpret_cast<LParam>(&record));
}

LResult DocCreate(WindowHandle window, const CreateRecord* create) {
    auto state = std::make_unique<DocListState>();
    const auto* record =
        create ? static_cast<const DocListCreateRecord*>(create->createParam) : nullptr;
    if (record) {
        if (record->folder)
            state->folder = record->folder;
        const std::vector<FilterPair> pairs = ParseFilter(record->filter);
        const size_t index = record->filterIndex > 0 ? record->filterIndex - 1u : 0u;
        if (index < pairs.size())
            state->patterns = pairs[index].pattern;
        else if (!pairs.empty())
            state->patterns = pairs.front().pattern;
    }
    DocListState& s = *state;
    SetWindowData(window, std::move(state));
    Layout(window, s);
    return 0;
}

void DrawText(PaintContext dc, std::u16string_view text, int x, int y, int room,
              ColumnAlign align) {
    if (room <= 0)
        return;
    const std::u16string shown = CutToWidth(text, room);
    const int width = TextWidthUnits(shown);
    if (align == ColumnAlign::Right && width < room)
        x += room - width;
    TextOutCells(dc, x, y, shown, room);
}

LResult DocPaint(WindowHandle window) {
    PaintRecord paint;
    const PaintContext dc = StartPainting(window, &paint);
    DocListState* state = State(window);
    FillClient(window, dc, ParentBrush(window, dc, Msg::CtlColorListBox));
    if (!state) {
        FinishPainting(window, &paint);
        return 0;
    }
    const Rect cells = GetClientCells(dc);
    const int width = cells.Width();
    // On pixels the text keeps off the screen's edges, as on the terminal it has a cell.
    const int inset = ScreenShowsPixels() ? 3 : 0;
    int y = 0;
    if (const int length = WindowTextLength(window); length > 0) {
        std::u16string title(static_cast<size_t>(length) + 1, u'\0');
        title.resize(static_cast<size_t>(GetWindowText(window, title.data(), length + 1)));
        CellAttributesScope attributes(dc, AttrBold);
        TextOutCells(dc, inset, y++, CutToWidth(title, width - 2 * inset), width - inset);
    }
    const ListViewModel& model = state->model;
    const std::vector<ColumnSpan> spans = model.ColumnSpans(1);
    // A column's text: moved in by the inset; the last one also ends an inset before the edge.
    const auto room = [&](size_t c) {
        return spans[c].width - 1 - (c + 1 == spans.size() ? 2 * inset : 0);
    };
    {
        CellAttributesScope attributes(dc, AttrUnderline);
        for (size_t c = 0; c < spans.size(); ++c)
            DrawText(dc, model.Column(static_cast<int32_t>(c))->text, inset + spans[c].x, y,
                     room(c), spans[c].align);
        ++y;
    }
    if (model.RowCount() == 0) {
        DrawText(dc, state->readable ? EmptyLine : UnreadableLine, 1, y + 1, width - 1,
                 ColumnAlign::Left);
        FinishPainting(window, &paint);
        return 0;
    }
    const RowRange range = model.VisibleRange();
    for (int32_t row = range.first; row < range.last; ++row, ++y) {
        const bool selected = model.GetRowState(row, RowState::Selected);
        CellAttributesScope attributes(dc, selected ? AttrReverse : AttrNone);
        if (selected)
            TextOutCells(dc, 0, y, std::u16string(static_cast<size_t>(width), u' '), width);
        for (size_t c = 0; c < spans.size(); ++c)
            DrawText(dc, model.RowText(row, static_cast<int32_t>(c)), inset + spans[c].x, y,
                     room(c), spans[c].align);
    }
    // Marks where more rows lie.
    if (range.first > 0)
        TextOutBefore(dc, width, TitleRows(window) + 1, u"▲");
    if (range.last < model.RowCount())
        TextOutBefore(dc, width, cells.Height() - 1, u"▼");
    FinishPainting(window, &paint);
    return 0;
}

// Takes the changed files into the rows: each is looked at alone, removed from the rows and put
// back in order when it is still listed. The selected document stays selected.
void UpdateFiles(WindowHandle window, DocListState& state, const std::vector<std::string>& files) {
    std::u16string selectedPath;
    if (const int32_t row = state.model.FindNextRow(-1, RowState::Selected); row >= 0)
        selectedPath = state.documents[static_cast<size_t>(row)].path;
    const std::u16string patterns = state.patterns.empty() ? u"*" : state.patterns;
    for (const std::string& file : files) {
        DocumentInfo doc;
        const bool listed = DescribeDocument(state.folder, file, patterns, doc);
        for (size_t i = 0; i < state.documents.size(); ++i)
            if (state.documents[i].nativePath == doc.nativePath) {
                state.documents.erase(state.documents.begin() + static_cast<std::ptrdiff_t>(i));
                state.model.DeleteRow(static_cast<int32_t>(i));
                break;
            }
        if (!listed)
            continue;
        const auto at =
            std::lower_bound(state.documents.begin(), state.documents.end(), doc, DocumentBefore);
        const auto row = static_cast<int32_t>(at - state.documents.begin());
        state.model.InsertRow(row, doc.name);
        state.model.SetRowText(row, 1, doc.folder);
        state.model.SetRowText(row, 2, DateText(doc.modified));
        state.model.SetRowText(row, 3, SizeText(doc.size));
        state.documents.insert(at, std::move(doc));
    }
    int32_t select = state.documents.empty() ? -1 : 0;
    for (size_t i = 0; i < state.documents.size(); ++i)
        if (state.documents[i].path == selectedPath)
            select = static_cast<int32_t>(i);
    if (select >= 0) {
        if (!state.model.GetRowState(select, RowState::Selected))
            state.model.Click(select);
        state.model.EnsureVisible(select);
    }
    InvalidateArea(window, nullptr, true);
}

// Reads again what changed since the last read: nothing, the changed files alone, or the whole
// folder (a folder of many files takes a while to read).
void Update(WindowHandle window, DocListState& state) {
    switch (state.watch.Look()) {
    case FolderWatch::Change::None:
        return;
    case FolderWatch::Change::Files:
        UpdateFiles(window, state, state.watch.TakeFiles());
        return;
    case FolderWatch::Change::Folder:
        Refresh(window, state);
        return;
    }
}

LResult DocRefresh(WindowHandle window) {
    if (DocListState* state = State(window))
        Update(window, *state);
    return 0;
}

// A change in the folder shows at once while the list is on screen; a hidden list takes the
// notices and reads when it is refreshed.
LResult DocFolderNotice(WindowHandle window) {
    DocListState* state = State(window);
    if (!state)
        return 0;
    if (IsWindowVisible(window))
        Update(window, *state);
    else
        state->watch.Look();
    return 0;
}

LResult DocDestroy(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    if (DocListState* state = State(window); state && state->watch.FileDescriptor() >= 0)
        StopWatchingDescriptor(state->watch.FileDescriptor());
    return DefaultWindowProcedure(window, message, wParam, lParam);
}

LResult DocSize(WindowHandle window) {
    if (DocListState* state = State(window)) {
        if (state->width != GetClientCells(window).Width())
            Layout(window, *state);
        SetViewRows(window, *state);
    }
    InvalidateArea(window, nullptr, true);
    return 0;
}

LResult DocSetText(WindowHandle window, LParam text) {
    const LResult result = DefaultWindowProcedure(window, Msg::SetText, 0, text);
    if (DocListState* state = State(window))
        SetViewRows(window, *state); // the title line comes or goes
    InvalidateArea(window, nullptr, true);
    return result;
}

LResult DocKeyDown(WindowHandle window, WParam key) {
    DocListState* state = State(window);
    if (!state)
        return 0;
    if (key == VirtualKey::Return) {
        Choose(window, state->model.FindNextRow(-1, RowState::Selected));
        return 0;
    }
    ListKey move;
    if (ListKeyOf(key, &move)) {
        state->model.Key(move);
        InvalidateArea(window, nullptr, true);
    }
    return 0;
}

LResult DocMouseDown(WindowHandle window, LParam where) {
    SetFocus(window);
    DocListState* state = State(window);
    if (!state)
        return 0;
    const Point cell = ClientPixelToCell(window, Point{LParamX(where), LParamY(where)});
    const int y = cell.y - TitleRows(window);
    if (y < 1)
        return 0; // the title and the column header choose nothing
    const int32_t row = state->model.HitTest(cell.x, y, 1);
    if (row < 0)
        return 0;
    state->model.Click(row);
    InvalidateArea(window, nullptr, true);
    Choose(window, row);
    return 0;
}

} // namespace

void RefreshDocumentList(WindowHandle list) {
    SendMessage(list, DocListMsg::Refresh, 0, 0);
}

WindowHandle CreateDocumentList(const DocListCreateRecord* record) {
    if (!record ||
        (record->size != DocListCreateRecordSize && record->size != sizeof(DocListCreateRecord)) ||
        !IsWindow(record->parent))
        return nullptr;
    Rect client;
    ClientRect(record->parent, &client);
    const WindowHandle list =
        MakeWindow(0, DocumentListClassName, u"", record->flags | Style::Child, 0, 0,
                   client.Width(), client.Height(), record->parent,
                   reinterpret_cast<MenuHandle>(static_cast<uintptr_t>(record->controlId)), nullptr,
                   const_cast<DocListCreateRecord*>(record));
    // The keys go to the list once its window is active, without a tap first. A hidden window
    // only remembers the focus; a visible one is not activated by it.
    const WindowHandle top = GetTopLevelWindow(list);
    if (list && (!IsWindowVisible(top) || ActiveWindow() == top))
        SetFocus(list);
    return list;
}

LResult DocumentListProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::Create:
        return DocCreate(window, reinterpret_cast<const CreateRecord*>(lParam));
    case Msg::Size:
        return DocSize(window);
    case Msg::Paint:
        return DocPaint(window);
    case Msg::SetText:
        return DocSetText(window, lParam);
    case DocListMsg::Refresh:
        return DocRefresh(window);
    case FolderNoticeMsg:
        return DocFolderNotice(window);
    case Msg::Destroy:
        return DocDestroy(window, message, wParam, lParam);
    case Msg::KeyDown:
        return DocKeyDown(window, wParam);
    case Msg::LButtonDown:
        return DocMouseDown(window, lParam);
    case Msg::GetDialogCode:
        return ArrowsAndEnterDialogCode(lParam); // Enter chooses the document
    case Msg::SetFocus:
    case Msg::KillFocus:
        return RepaintThenDefault(window, message, wParam, lParam);
    case Msg::EraseBackground:
        return 1; // the paint fills the background with the parent's brush
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

void RegisterDocumentListClass(WindowSystem& system) {
    WindowClass info;
    info.procedure = DocumentListProc;
    info.className = DocumentListClassName;
    info.growsWithScreen = [](uint32_t) { return true; };
    system.AddClass(info);
}

} // namespace platform
