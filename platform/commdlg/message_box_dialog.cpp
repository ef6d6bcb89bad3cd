// The message box as a dialog: a framed box across the screen, as tall as its wrapped text, with
// its buttons below the text: OK alone, or Yes and No.

#include "platform/commdlg/dialog_cells.h"
#include "platform/commdlg/text_wrap.h"
#include "platform/commdlg/window_dialogs.h"
#include "platform/controls/control_styles.h"
#include "platform/core/focus.h"
#include "platform/core/messages.h"
#include "platform/core/paint.h"
#include "platform/core/styles.h"
#include "platform/core/window_cells.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/gdi/drawing.h"
#include "platform/render/geometry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int BoxColumns = ScreenColumns;
constexpr int TextMargin = 3; // cells between the frame and the text on each side
constexpr int TextWidth = BoxColumns - 2 * TextMargin;
constexpr int ButtonWidth = 10;
// Rows besides the text: frame, blank, blank, button, frame.
constexpr int ExtraRows = 5;
constexpr int MaxTextRows = ClientRows - ExtraRows;
constexpr ColorRef BoxColour = MakeRgb(255, 255, 255);
constexpr ColorRef FrameColour = MakeRgb(0, 0, 128);

struct BoxRun {
    std::vector<std::u16string> lines;
    bool yesNo = false;
};

BoxRun* RunOf(WindowHandle box) {
    return reinterpret_cast<BoxRun*>(GetWindowSlot(box, DialogLong::User));
}

// A button of the box: one row on the terminal; on pixels as tall as the templates' push
// buttons, reaching into the blank row above and the frame row below.
WindowHandle MakeButton(WindowHandle box, const char16_t* caption, uint32_t style, int id, int left,
                        int row) {
    const WindowHandle button =
        CreateChildInCells(box, ControlClass::Button, caption, style | Style::TabStop, id,
                           Rect{left, row, left + ButtonWidth, row + 1});
    if (button && ScreenShowsPixels()) {
        constexpr int Grow = 5; // pixels above and below: 22 in all, as a template's button
        Rect place;
        WindowRect(button, &place);
        Rect boxPlace;
        WindowRect(box, &boxPlace);
        MoveWindow(button, place.left - boxPlace.left, place.top - boxPlace.top - Grow,
                   place.Width(), place.Height() + 2 * Grow, false);
    }
    return button;
}

// The buttons, centred in the button row; the last one is the default and takes the focus.
WindowHandle MakeButtons(WindowHandle box, const BoxRun& run, int row) {
    if (!run.yesNo)
        return MakeButton(box, u"OK", ButtonStyle::DefaultPushButton, BoxAnswerOk,
                          (BoxColumns - ButtonWidth) / 2, row);
    constexpr int Gap = 2;
    const int left = (BoxColumns - 2 * ButtonWidth - Gap) / 2;
    MakeButton(box, u"Yes", ButtonStyle::PushButton, BoxAnswerYes, left, row);
    return MakeButton(box, u"No", ButtonStyle::DefaultPushButton, BoxAnswerNo,
                      left + ButtonWidth + Gap, row);
}

void DrawFrame(WindowHandle box) {
    PaintRecord paint;
    const PaintContext dc = StartPainting(box, &paint);
    const Rect cells = GetClientCells(dc);
    FillCells(dc, cells, BoxColour);
    SetTextColour(dc, FrameColour);
    FrameCells(dc, cells);
    FinishPainting(box, &paint);
}

LResult BoxProc(WindowHandle box, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::InitDialog: {
        SetWindowSlot(box, DialogLong::User, lParam);
        const auto* run = reinterpret_cast<const BoxRun*>(lParam);
        const int textRows = std::clamp(static_cast<int>(run->lines.size()), 1, MaxTextRows);
        const int rows = textRows + ExtraRows;
        const int top = 1 + (CurrentClientRows() - rows) / 2;
        PlaceInCells(box, Rect{0, top, BoxColumns, top + rows});
        std::u16string text;
        for (int i = 0; i < textRows; ++i) {
            if (i)
                text += u'\n';
            text += run->lines[static_cast<size_t>(i)];
        }
        CreateChildInCells(box, ControlClass::Static, text.c_str(),
                           StaticStyle::Left | StaticStyle::NoPrefix, NoControlId,
                           Rect{TextMargin, 2, TextMargin + TextWidth, 2 + textRows});
        const WindowHandle focused = MakeButtons(box, *run, rows - 2);
        GiveEmptyMenuBar(box);
        SetFocus(focused);
        return 0; // the focus is set
    }
    case Msg::Paint:
        DrawFrame(box);
        return 1;
    case Msg::EraseBackground:
        return 1;
    case Msg::Command: {
        // Yes answers yes; everything else (No, Enter on No, Esc, the close request) answers
        // no in a question, and OK in a box with OK alone.
        const BoxRun* run = RunOf(box);
        const bool yes = LowWord(wParam) == BoxAnswerYes;
        EndDialog(box, run && run->yesNo ? (yes ? BoxAnswerYes : BoxAnswerNo) : BoxAnswerOk);
        return 1;
    }
    default:
        return 0;
    }
}

} // namespace

int WindowDialogs::ShowMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption,
                                  uint32_t style) {
    BoxRun run;
    run.yesNo = (style & BoxButtonsMask) == BoxYesNo;
    run.lines = WrapText(text ? std::u16string_view(text) : std::u16string_view(), TextWidth);
    const DialogTemplate box{Style::Popup, 0, 0, 0, 160, 40, caption ? caption : u"", 8,
                             nullptr,      {}};
    // A box without an owner still keeps the window behind it from taking input.
    if (!owner)
        owner = ActiveWindow();
    const LResult result =
        RunModalFromTemplate(nullptr, &box, owner, BoxProc, reinterpret_cast<LParam>(&run));
    if (run.yesNo)
        return result == BoxAnswerYes ? BoxAnswerYes : BoxAnswerNo;
    return result == BoxAnswerOk ? BoxAnswerOk : 0;
}

} // namespace platform
