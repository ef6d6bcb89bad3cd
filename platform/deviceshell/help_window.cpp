/*
 * Shows a laid-out help page in a popup window, with scrolling, links within the page and a row of
 * key hints at the bottom. RegisterHelpWindowClass has to run before OpenHelpWindow, which reads
 * the file, lays it out and hands the result to the window as its HelpState. From then on HelpProc
 * passes keys, taps, wheel turns and paint requests to functions that fetch that state from the
 * window. They change the top row or the focused link and ask for a repaint; HelpPaint draws
 * everything anew from the state.
 */
#include "platform/deviceshell/help_window.h"

#include "platform/core/default_proc.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/paint.h"
#include "platform/core/styles.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/window_cells.h"
#include "platform/core/window_data.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/deviceshell/help_document.h"
#include "platform/deviceshell/shell.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/gdi/gdi_objects.h"
#include "platform/render/geometry.h"
#include "platform/render/screen_layout.h"
#include "platform/render/text_cells.h"
#include "platform/system/help_file.h"
#include "platform/system/utf.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string_view>
#include <vector>

namespace platform {

namespace {

constexpr ColorRef PageColour = MakeRgb(255, 255, 255);
constexpr ColorRef TextColour = MakeRgb(0, 0, 0);
constexpr ColorRef LinkColour = MakeRgb(0, 0, 160);
constexpr ColorRef LegendBarColour = MakeRgb(224, 224, 224);
constexpr ColorRef LegendColour = MakeRgb(80, 80, 80);
// Units left free at each side: a column, or a few pixels, so that no text touches the edge.
int Margin() {
    return ScreenShowsPixels() ? 4 : 1;
}
constexpr int WheelRows = 3; // rows a notch of the wheel scrolls
// The order matters: HelpPaint drops entries from the front when the window is narrow, so the way
// to close the page is the last to go.
constexpr std::u16string_view LegendKeys[] = {u"\u2191\u2193 PgUp PgDn:scroll", u"Tab:next link",
                                              u"Enter:follow", u"Esc/F2:close"};

// What one opened page needs. OpenHelpWindow gives the window a fresh one for each page, so
// scrolling and link focus start over.
struct HelpState : WindowData {
    HelpDocument document;
    // The document row at the top of the view, kept from 0 to LastTop.
    int top = 0;
    int link = -1; // the focused link
};

// Null when the window has no data or data of another type. That is so between MakeWindow and
// SetWindowData in OpenHelpWindow, so callers must check.
HelpState* State(WindowHandle window) {
    return dynamic_cast<HelpState*>(GetWindowData(window));
}

// Rows of text: the window's whole rows but the legend row. On pixels the window need not
// be a whole number of rows tall: the legend row is the last whole one.
int PageRows(WindowHandle window) {
    int rows = GetClientCells(window).Height();
    if (ScreenShowsPixels()) {
        Rect client;
        ClientRect(window, &client);
        // A client area 10 and a half lines tall has 10 whole rows: 9 for text and one for the
        // legend.
        rows = client.Height() / LineHeightPixels;
    }
    // At least one row, so that paging still moves in a very low window.
    return std::max(1, rows - 1);
}

int LastTop(WindowHandle window, const HelpState& state) {
    // With 40 rows and a page of 15 the last top is 25, which puts the final row at the bottom. A
    // document shorter than the page gives 0, so it does not scroll.
    return std::max(0, static_cast<int>(state.document.rows.size()) - PageRows(window));
}

void ScrollTo(WindowHandle window, HelpState& state, int top) {
    // Callers may pass a row beyond either end; it is clamped here. A repaint is asked for only
    // when the view really moves.
    top = std::clamp(top, 0, LastTop(window, state));
    if (top != state.top) {
        state.top = top;
        InvalidateArea(window, nullptr, true);
    }
}

bool LinkShown(WindowHandle window, const HelpState& state, int link) {
    // A link that has no row gives -1, which is below any top and so counts as not shown.
    const int row = state.document.LinkRow(link);
    return row >= state.top && row < state.top + PageRows(window);
}

// Tab and Shift+Tab: the next or previous link, counted from the focused one when it shows,
// else from the top or bottom of the view.
void StepLink(WindowHandle window, HelpState& state, bool back) {
    const int count = static_cast<int>(state.document.links.size());
    if (count == 0)
        return;
    int next = -1;
    if (state.link >= 0 && LinkShown(window, state, state.link)) {
        // Going back adds count - 1 in place of subtracting 1, which keeps the remainder from
        // going negative: with 5 links, back from link 0 is (0 + 4) % 5 = 4.
        next = (state.link + (back ? count - 1 : 1)) % count;
    } else {
        // Forward takes the first link at or below the top row, back the last link at or above the
        // bottom row. Links without any text have no row and are passed over.
        const int edge = back ? state.top + PageRows(window) - 1 : state.top;
        for (int i = 0; i < count; ++i) {
            const int candidate = back ? count - 1 - i : i;
            const int row = state.document.LinkRow(candidate);
            if (row >= 0 && (back ? row <= edge : row >= edge)) {
                next = candidate;
                break;
            }
        }
        // No link lies in that direction, so the search wraps round to the first or last link.
        if (next < 0)
            next = back ? count - 1 : 0;
    }
    state.link = next;
    // Scrolls no further than needed: a link above the view lands on the top row, one below it on
    // the bottom row. Row 30 with a page of 10 gives top 21, showing rows 21 to 30.
    const int row = state.document.LinkRow(next);
    if (row < state.top)
        ScrollTo(window, state, row);
    else if (row >= state.top + PageRows(window))
        ScrollTo(window, state, row - PageRows(window) + 1);
    // Needed even when the view stays put, because the highlight has moved to another link.
    InvalidateArea(window, nullptr, true);
}

void Follow(WindowHandle window, HelpState& state, int link) {
    const int row = state.document.TargetRow(link);
    if (row < 0)
        return; // an address outside the page: nothing here can show it
    // The target goes to the top of the view, or as near as the end of the document allows.
    ScrollTo(window, state, row);
    // With no link focused, the next Tab starts from the view just reached and not from the link
    // that was left.
    state.link = -1;
    InvalidateArea(window, nullptr, true);
}

void Close(WindowHandle window) {
    DestroyWindow(window);
}

LResult HelpKey(WindowHandle window, WParam key) {
    HelpState* state = State(window);
    if (!state)
        return 0;
    // Page keys move by the full number of text rows, so no row is repeated between two views.
    const int page = PageRows(window);
    switch (key) {
    case VirtualKey::Up:
        ScrollTo(window, *state, state->top - 1);
        break;
    case VirtualKey::Down:
        ScrollTo(window, *state, state->top + 1);
        break;
    case VirtualKey::Prior:
        ScrollTo(window, *state, state->top - page);
        break;
    case VirtualKey::Next:
        ScrollTo(window, *state, state->top + page);
        break;
    case VirtualKey::Home:
        ScrollTo(window, *state, 0);
        break;
    case VirtualKey::End:
        ScrollTo(window, *state, LastTop(window, *state));
        break;
    case VirtualKey::Tab:
        // A negative key state means that the key is held down.
        StepLink(window, *state, GetKeyState(VirtualKey::Shift) < 0);
        break;
    case VirtualKey::Return:
        // Return does nothing for a focused link that has been scrolled out of view.
        if (state->link >= 0 && LinkShown(window, *state, state->link))
            Follow(window, *state, state->link);
        break;
    case VirtualKey::Escape:
        // The state was handed over to the window, so the pointer must not be used after this.
        Close(window);
        break;
    default:
        // Keys without a case also end here and are not passed to the default procedure.
        return 0;
    }
    return 0;
}

LResult HelpTap(WindowHandle window, LParam where) {
    HelpState* state = State(window);
    if (!state)
        return 0;
    const Point cell = ClientPixelToCell(window, Point{LParamX(where), LParamY(where)});
    // The legend row and what lies below it take no taps.
    if (cell.y >= PageRows(window))
        return 0;
    const int row = state->top + cell.y;
    if (row < 0 || row >= static_cast<int>(state->document.rows.size()))
        return 0;
    // Finds the piece by adding up widths from the left margin, just as HelpPaint places them. A
    // change to the margin or the widths in one has to be made in the other, or taps miss their
    // links.
    int column = Margin();
    for (const HelpPiece& piece : state->document.rows[static_cast<size_t>(row)].pieces) {
        const int width = TextWidthUnits(piece.text);
        if (cell.x >= column && cell.x < column + width) {
            if (piece.link >= 0) {
                // Follow clears this again after a jump; for an address outside the page it
                // returns early and the tapped link stays focused.
                state->link = piece.link;
                Follow(window, *state, piece.link);
            }
            break;
        }
        column += width;
    }
    return 0;
}

LResult HelpPaint(WindowHandle window) {
    PaintRecord paint;
    const PaintContext dc = StartPainting(window, &paint);
    const Rect cells = GetClientCells(dc);
    const HelpState* state = State(window);
    const int page = PageRows(window);
    // Filled by pixels, within the window: nothing of it is left over when it closes.
    Rect client;
    ClientRect(window, &client);
    const BrushHandle pageBrush = MakeSolidBrush(PageColour);
    FillRect(dc, &client, pageBrush);
    DeleteGraphicsObject(pageBrush);
    // Text is drawn over the page colour already filled in, without a background of its own.
    SetBackgroundMode(dc, BackgroundMode::Transparent);
    if (state) {
        for (int y = 0; y < page; ++y) {
            const int row = state->top + y;
            if (row >= static_cast<int>(state->document.rows.size()))
                break;
            int x = Margin();
            for (const HelpPiece& piece : state->document.rows[static_cast<size_t>(row)].pieces) {
                // The focused link shows reversed, other links underlined; bold is combined with
                // either.
                uint8_t attributes = piece.bold ? AttrBold : AttrNone;
                if (piece.link >= 0)
                    attributes |= piece.link == state->link ? AttrReverse : AttrUnderline;
                SetTextColour(dc, piece.link >= 0 ? LinkColour : TextColour);
                CellAttributesScope scope(dc, attributes);
                // Advances by what was drawn, so the next piece follows directly. The width limit
                // keeps the right margin free.
                x += TextOutCells(dc, x, y, piece.text, cells.Width() - Margin() - x);
            }
        }
        // Where the view stands in the page, for a page longer than the window.
        const int rows = static_cast<int>(state->document.rows.size());
        // With 40 rows and a page of 15, the lower mark shows alone at top 0, both in between, and
        // the upper one alone at top 25.
        if (rows > page) {
            SetTextColour(dc, LegendColour);
            if (state->top > 0)
                TextOutBefore(dc, cells.Width(), 0, u"\u25B2");
            if (state->top + page < rows)
                TextOutBefore(dc, cells.Width(), page - 1, u"\u25BC");
        }
    }
    if (ScreenShowsPixels()) {
        Rect bar = client;
        // Starts right below the last text row and reaches the window's bottom edge, taking in the
        // pixels that do not make up a whole row.
        bar.top = page * LineHeightPixels;
        const BrushHandle barBrush = MakeSolidBrush(LegendBarColour);
        FillRect(dc, &bar, barBrush);
        DeleteGraphicsObject(barBrush);
        // The legend sits in the middle of the bar, which takes the rest of the window.
        SetLineOffset(dc, (bar.Height() - LineHeightPixels) / 2);
    } else {
        FillCells(dc, Rect{0, page, cells.Width(), cells.Height()}, LegendBarColour);
    }
    SetTextColour(dc, LegendColour);
    // The keys that fit, the least needed (scrolling, which the marks show) left out first.
    std::vector<std::u16string_view> keys(std::begin(LegendKeys), std::end(LegendKeys));
    std::u16string legend;
    // Builds the legend again after each entry dropped, until it fits between the margins. The
    // last entry stays even when it is too wide, so the list does not become empty.
    for (;;) {
        legend.clear();
        for (const std::u16string_view key : keys)
            legend += (legend.empty() ? u"" : u"  ") + std::u16string(key);
        if (keys.size() == 1 || TextWidthUnits(legend) <= cells.Width() - 2 * Margin())
            break;
        keys.erase(keys.begin());
    }
    const int width = TextWidthUnits(legend);
    // Set against the right margin; a legend wider than the window starts at the left edge
    // instead.
    TextOutCells(dc, std::max(0, cells.Width() - Margin() - width), page, legend, cells.Width());
    FinishPainting(window, &paint);
    return 0;
}

LResult HelpProc(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::Paint:
        return HelpPaint(window);
    case Msg::EraseBackground:
        // Reports the background as erased. HelpPaint fills the whole client area itself, so
        // erasing first would only add flicker.
        return 1;
    case Msg::KeyDown:
        return HelpKey(window, wParam);
    case Msg::LButtonUp:
        return HelpTap(window, lParam);
    case Msg::MouseWheel:
        // The high word is a signed distance, hence the cast: without it a turn towards the user
        // would read as a large positive number. Its sign picks the direction, and its size does
        // not change the number of rows.
        if (HelpState* state = State(window))
            ScrollTo(window, *state,
                     state->top +
                         (static_cast<int16_t>(HighWord(wParam)) > 0 ? -WheelRows : WheelRows));
        return 0;
    case Msg::Command:
        // Command 1 comes from the done button that OpenHelpWindow puts in the title bar.
        if (LowWord(wParam) == 1 || LowWord(wParam) == 2)
            Close(window);
        return 0;
    case Msg::Help:
        return 0; // already showing
    default:
        return DefaultWindowProcedure(window, message, wParam, lParam);
    }
}

// Binary mode keeps the bytes as they are; the layout deals with carriage returns itself. A file
// that cannot be opened clears ok, while an empty file is read with success and gives an empty
// page.
std::string ReadFile(const std::string& path, bool* ok) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream content;
    content << in.rdbuf();
    *ok = static_cast<bool>(in);
    return content.str();
}

// A short page of its own for a help file that cannot be read.
std::string MissingPage(const std::string& name) {
    // The places become part of HTML that LayOutHelp reads, where '<' would start a tag and '&' an
    // entity: "a&b" is written as "a&amp;b" and shows as "a&b" again.
    std::string escaped;
    for (const char c : HelpFilePlaces(name))
        escaped += c == '<'   ? std::string("&lt;")
                   : c == '&' ? std::string("&amp;")
                              : std::string(1, c);
    return "<h1>Help is not available</h1><p>The help file " + name +
           " was not found. It belongs in " + escaped + ".</p><p>Esc or F2 closes this page.</p>";
}

} // namespace

// The name registered here is the one OpenHelpWindow uses both to find an open help window and to
// make a new one.
void RegisterHelpWindowClass(WindowSystem& system) {
    WindowClass info;
    info.procedure = HelpProc;
    info.className = HelpWindowClassName;
    system.AddClass(info);
}

WindowHandle OpenHelpWindow(const std::string& path, const std::string& name,
                            const std::u16string& anchor) {
    if (WindowSystem::Current() == nullptr)
        return nullptr;
    bool ok = false;
    // An empty path means that no file was found: ok stays false and the substitute page is shown,
    // so the window opens in either case.
    std::string html = path.empty() ? std::string() : ReadFile(path, &ok);
    if (!ok)
        html = MissingPage(name);
    auto state = std::make_unique<HelpState>();
    // The rows are wrapped once, for the screen's width less a margin on both sides: 80 columns
    // with a margin of 1 give 78.
    state->document =
        LayOutHelp(html, (ScreenShowsPixels() ? ScreenWidthPixels : ScreenColumns) - 2 * Margin());

    // An open help window is used again for the new page, so there is no second one on top of it.
    WindowHandle window = FindTopLevelWindow(HelpWindowClassName, nullptr);
    if (!window) {
        window =
            MakeWindow(0, HelpWindowClassName, HelpWindowTitle, Style::Popup, 0, ClientTopPixel,
                       ScreenWidthPixels, CurrentScreenHeightPixels() - ClientTopPixel,
                       ActiveWindow(), nullptr, nullptr, nullptr);
        if (!window)
            return nullptr;
    }
    // Taken before the move, which leaves the pointer null; the state object itself stays where it
    // is and is now held by the window.
    HelpState& shown = *state;
    SetWindowData(window, std::move(state));
    // The anchor is looked up without a leading '#', as the document stores it. An unknown one
    // leaves the view at the top.
    if (!anchor.empty()) {
        if (const auto found = shown.document.anchors.find(anchor);
            found != shown.document.anchors.end())
            shown.top = std::clamp(found->second, 0, LastTop(window, shown));
    }
    // Must follow the making of the window; without a shell the page can still be closed by key.
    if (Shell* shell = Shell::Current())
        shell->SetDoneButton(window, true);
    ShowWindow(window, ShowCommand::Show);
    BringToForeground(window);
    SetFocus(window);
    // A window used again may be visible already, and showing it would not by itself draw the new
    // page.
    InvalidateArea(window, nullptr, true);
    return window;
}

} // namespace platform
