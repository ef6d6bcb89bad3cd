#pragma once
// A fresh window system with a headless front end, a modeless dialog from a template, and a
// dialog procedure that records the commands and notifications its controls send.

#include "platform/controls/combo_box.h"
#include "platform/controls/control_styles.h"
#include "platform/controls/document_list.h"
#include "platform/controls/edit_box.h"
#include "platform/controls/list_view.h"
#include "platform/controls/list_view_calls.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/dialogs/dialogs.h"
#include "platform/frontends/headless/headless_frontend.h"
#include "tests/support/sequence.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <vector>

namespace test {

using namespace platform;

struct Command {
    uint16_t id;
    uint16_t code;
    friend bool operator==(const Command&, const Command&) = default;
};

// One notification as the parent saw it while it was being sent.
struct Notice {
    int32_t code = 0;
    uintptr_t id = 0;
    int32_t row = -1;
    uint32_t newState = 0;
    uint32_t oldState = 0;
    bool hasText = false;
    std::u16string text;         // -176: the record's text; 11000: the path
    std::u16string editorText;   // -176: the editor's text read through 4120
    int32_t selectedDuring = -2; // -101: the selected row read back during the notification
};

inline void PrintText(std::ostream& out, const std::u16string& text) {
    for (char16_t c : text)
        out << (c < 0x80 ? static_cast<char>(c) : '?');
}
inline std::ostream& operator<<(std::ostream& out, const Notice& n) {
    out << "code " << n.code << " id " << n.id << " row " << n.row << " old " << n.oldState
        << " new " << n.newState << " selected during " << n.selectedDuring << " text \"";
    PrintText(out, n.text);
    return out << "\"";
}

// One expected notification: the code, the control's id and the row; the new and old states,
// the selected row read back during it and the text count when given.
struct NoticeRow {
    int32_t code;
    uintptr_t id;
    int32_t row;
    std::optional<uint32_t> newState = std::nullopt;
    std::optional<uint32_t> oldState = std::nullopt;
    std::optional<int32_t> selectedDuring = std::nullopt;
    std::optional<std::u16string> text = std::nullopt;
    bool optional = false;

    bool Matches(const Notice& n) const {
        return n.code == code && n.id == id && n.row == row &&
               (!newState || n.newState == *newState) && (!oldState || n.oldState == *oldState) &&
               (!selectedDuring || n.selectedDuring == *selectedDuring) &&
               (!text || n.text == *text);
    }
};
inline std::ostream& operator<<(std::ostream& out, const NoticeRow& row) {
    out << "code " << row.code << " id " << row.id << " row " << row.row;
    if (row.newState)
        out << " new " << *row.newState;
    if (row.oldState)
        out << " old " << *row.oldState;
    if (row.selectedDuring)
        out << " selected during " << *row.selectedDuring;
    if (row.text) {
        out << " text \"";
        PrintText(out, *row.text);
        out << "\"";
    }
    return out;
}

// The notifications the parent saw, in order, must be the expected rows.
inline ::testing::AssertionResult MatchesSequence(const std::vector<Notice>& notices,
                                                  const std::vector<NoticeRow>& expected) {
    return SequenceMatches(notices, expected);
}

struct Recorder {
    std::vector<Command> commands;
    std::vector<Notice> notices;
    std::vector<uint32_t> colourQueries;
    LResult notifyAnswer = 0;
    std::function<void(WindowHandle dialog, const NotifyHeader&)> onNotify;
    std::function<void(uint16_t id, uint16_t code)> onCommand;
};

inline Recorder*& CurrentRecorder() {
    static Recorder* recorder = nullptr;
    return recorder;
}

inline LResult RecordingDialogProc(WindowHandle dialog, uint32_t message, WParam wParam,
                                   LParam lParam) {
    Recorder* r = CurrentRecorder();
    if (!r)
        return 0;
    switch (message) {
    case Msg::InitDialog:
        return 1;
    case Msg::Command:
        r->commands.push_back({LowWord(wParam), HighWord(wParam)});
        if (r->onCommand)
            r->onCommand(LowWord(wParam), HighWord(wParam));
        return 1;
    case Msg::CtlColorEdit:
    case Msg::CtlColorStatic:
        r->colourQueries.push_back(message);
        return 0;
    case Msg::Notify: {
        const auto* header = reinterpret_cast<const NotifyHeader*>(lParam);
        Notice n;
        n.code = header->code;
        n.id = header->sourceId;
        if (header->code == ListViewNotify::RowChanged) {
            const auto* rec = reinterpret_cast<const RowChangedRecord*>(lParam);
            n.row = rec->row;
            n.newState = rec->newState;
            n.oldState = rec->oldState;
            n.selectedDuring = ListSelectedRow(header->source);
        } else if (header->code == ListViewNotify::EndLabelEdit) {
            const auto* rec = reinterpret_cast<const LabelEditEndRecord*>(lParam);
            n.row = rec->row;
            n.hasText = rec->text != nullptr;
            if (rec->text)
                n.text = rec->text;
            const WindowHandle editor = ListLabelEditor(header->source);
            char16_t buffer[200] = {};
            if (editor) {
                GetWindowText(editor, buffer, 200);
                n.editorText = buffer;
            }
        } else if (header->code == DocListNotify::DocumentChosen) {
            const auto* rec = reinterpret_cast<const DocChosenRecord*>(lParam);
            n.row = rec->index;
            n.hasText = rec->path != nullptr;
            if (rec->path)
                n.text = rec->path;
        }
        r->notices.push_back(n);
        if (r->onNotify)
            r->onNotify(dialog, *header);
        SetWindowSlot(dialog, DialogLong::MessageResult, r->notifyAnswer);
        return 1;
    }
    default:
        return 0;
    }
}

class ControlsTest : public ::testing::Test {
public:
    ControlsTest() { CurrentRecorder() = &recorder; }
    ~ControlsTest() override { CurrentRecorder() = nullptr; }

    // A visible full-screen dialog (160 x 165 units) holding the items.
    WindowHandle Dialog(std::span<const DialogItemTemplate> items) {
        dialogTemplate = DialogTemplate{
            Style::Popup | Style::Visible, 0, 0, 0, 160, 165, u"Controls", 8, u"Sans", items};
        dialog =
            CreateDialogFromTemplate(nullptr, &dialogTemplate, nullptr, RecordingDialogProc, 0);
        return dialog;
    }
    WindowHandle Item(int id) { return DialogItem(dialog, id); }

    // Runs the loop with the dialog's keys until the queued input is used up.
    void Pump() {
        Message m;
        while (WaitForMessage(&m, nullptr, 0, 0))
            if (!dialog || !HandleDialogMessage(dialog, &m)) {
                TranslateKeys(&m);
                DispatchToWindow(&m);
            }
        system.inputEnded = false;
        system.quitPosted = false;
        system.UpdateScreen();
    }

    std::u16string Text(WindowHandle window) {
        std::u16string text(static_cast<size_t>(WindowTextLength(window)) + 1, u'\0');
        text.resize(
            static_cast<size_t>(GetWindowText(window, text.data(), static_cast<int>(text.size()))));
        return text;
    }
    std::string Line(int row) { return ScreenLine(system.Screen(), row); }
    // n cells of a screen row from column x as UTF-8 (continuation cells skipped).
    std::string Cells(Point at, int n);
    // The screen cell of a window's top-left cell plus (dx, dy).
    Point CellOf(WindowHandle window, int dx = 0, int dy = 0);

    Recorder recorder;
    HeadlessFrontend frontend;
    Device system{&frontend};
    DialogTemplate dialogTemplate;
    WindowHandle dialog = nullptr;
};

} // namespace test
