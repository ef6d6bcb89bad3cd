// The save-file dialog as a dialog over the area between the bars: the folder on top, the list
// of its folders and matching files, the name field, a line for notices, OK and Cancel.

#include "platform/commdlg/dialog_cells.h"
#include "platform/commdlg/message_box.h"
#include "platform/commdlg/save_dialog_model.h"
#include "platform/commdlg/save_list.h"
#include "platform/commdlg/window_dialogs.h"
#include "platform/controls/control_styles.h"
#include "platform/controls/edit_messages.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/screen_rows.h"
#include "platform/core/styles.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/dialogs.h"
#include "platform/gdi/cell_drawing.h"
#include "platform/render/geometry.h"
#include "platform/system/file.h"

#include <algorithm>
#include <memory>
#include <string>

namespace platform {
namespace {

namespace Item {
// These ids arrive in the low word of a command, where SaveProc tells the list, OK and Cancel
// apart; the other items are only looked up by id to read or set their text.
constexpr int Folder = 1100;
constexpr int List = 1101;
constexpr int NameLabel = 1102;
constexpr int Name = 1103;
constexpr int Notice = 1104;
} // namespace Item

// Rows and columns inside the dialog's 80 x 22 cells.
constexpr int Left = 2;
// The right edge is exclusive, as in every Rect here: with 80 columns it is 78, so the rows of the
// dialog run from column 2 to column 77.
constexpr int Right = ScreenColumns - 2;
constexpr int FolderRow = 1;
constexpr int ListTop = 3;
// Exclusive too: the list takes rows 3 to 16, fourteen in all, and row 17 stays blank above the
// name.
constexpr int ListBottom = 17;
constexpr int NameRow = 18;
constexpr int NoticeRow = 19;
constexpr int ButtonRow = 20;
constexpr int ButtonWidth = 10;

// One run of the dialog. It lives on the stack of AskSaveFileName; the dialog's window slot and
// the list hold plain pointers into it, so it has to outlast the modal loop.
struct SaveRun {
    SaveFileRecord* record = nullptr;
    std::unique_ptr<SaveDialogModel> model;
};

// Gives back the pointer that InitDialog stored. SaveProc checks it for null before handling a
// command.
SaveRun* RunOf(WindowHandle dialog) {
    return reinterpret_cast<SaveRun*>(GetWindowSlot(dialog, DialogLong::User));
}

// Reads a control's text whole, whatever its length. The string is first made one character longer
// to give GetWindowText room for the NUL, then cut back: for "abc" the buffer has 4 characters and
// the result 3.
std::u16string ItemText(WindowHandle dialog, int id) {
    const WindowHandle item = DialogItem(dialog, id);
    const int length = WindowTextLength(item);
    std::u16string text(static_cast<size_t>(length) + 1, u'\0');
    GetWindowText(item, text.data(), length + 1);
    text.resize(static_cast<size_t>(length));
    return text;
}

// Has to follow each change of the model's folder. The list keeps a pointer to the model, not a
// copy of its entries, so handing it over again is what resets the selection and the scroll
// position, which would otherwise belong to the previous folder.
void ShowFolder(WindowHandle dialog, const SaveRun& run) {
    const std::u16string folder = SaveDialogText::FolderLabel + run.model->Folder();
    SetItemText(dialog, Item::Folder, folder.c_str());
    SetSaveListModel(DialogItem(dialog, Item::List), run.model.get());
}

// An empty text clears the line, which is how a success removes the notice of an earlier failure.
void Notice(WindowHandle dialog, const char16_t* text) {
    SetItemText(dialog, Item::Notice, text);
}

// Creates the controls first, then places the dialog, and only then fills in the folder, because
// ShowFolder looks up the label and the list by id.
void Build(WindowHandle dialog, SaveRun& run) {
    // On a pixel screen the label and the buttons take what their proportional text needs, and
    // the name's box is framed, as nothing else marks it there.
    const bool pixels = ScreenShowsPixels();
    const int label = pixels ? TextWidthColumns(SaveDialogText::NameLabel) + 2 : 6;
    // Both buttons share the width that Cancel needs, but never less than ButtonWidth: a text of 4
    // columns gives 10, one of 7 gives 13.
    const int button =
        pixels ? std::max(ButtonWidth, TextWidthColumns(u"Cancel") + 6) : ButtonWidth;
    const uint32_t nameBorder = pixels ? Style::Border : 0;
    CreateChildInCells(dialog, ControlClass::Static, u"", StaticStyle::Left | StaticStyle::NoPrefix,
                       Item::Folder, Rect{Left, FolderRow, Right, FolderRow + 1});
    CreateChildInCells(dialog, SaveListClassName, u"", Style::TabStop, Item::List,
                       Rect{Left, ListTop, Right, ListBottom});
    CreateChildInCells(dialog, ControlClass::Static, SaveDialogText::NameLabel,
                       StaticStyle::Left | StaticStyle::NoPrefix, Item::NameLabel,
                       Rect{Left, NameRow, Left + label, NameRow + 1});
    const WindowHandle name =
        CreateChildInCells(dialog, ControlClass::Edit, run.model->TypedName().c_str(),
                           EditBoxStyle::AutoHScroll | Style::TabStop | nameBorder, Item::Name,
                           Rect{Left + label, NameRow, Right, NameRow + 1});
    CreateChildInCells(dialog, ControlClass::Static, u"", StaticStyle::Left | StaticStyle::NoPrefix,
                       Item::Notice, Rect{Left, NoticeRow, Right, NoticeRow + 1});
    // The buttons are counted back from the right edge with two columns between them: with Right
    // at 78 and a width of 10, OK covers columns 56 to 65 and Cancel 68 to 77.
    CreateChildInCells(dialog, ControlClass::Button, u"OK",
                       ButtonStyle::DefaultPushButton | Style::TabStop, DialogOkId,
                       Rect{Right - 2 * button - 2, ButtonRow, Right - button - 2, ButtonRow + 1});
    CreateChildInCells(dialog, ControlClass::Button, u"Cancel",
                       ButtonStyle::PushButton | Style::TabStop, DialogCancelId,
                       Rect{Right - button, ButtonRow, Right, ButtonRow + 1});
    // Between the bars of a screen of any height; a taller one's rows go to the list.
    PlaceWindow(dialog, nullptr, 0, ClientTopPixel, ScreenWidthPixels,
                CurrentClientBottomPixel() - ClientTopPixel,
                PositionFlag::NoZOrder | PositionFlag::NoActivate);
    StretchToScreen(dialog);
    ShowFolder(dialog, run);
    GiveEmptyMenuBar(dialog);
    // Since the focus is placed here, InitDialog answers 0.
    SetFocus(name);
    // The proposed name is selected, so typing replaces it and the arrows keep it.
    SendMessage(name, EditMsg::SetSelection, 0, -1);
}

// Handles an entry chosen in the list. A folder is entered at once; a file only puts its name into
// the name field, and the user still has to confirm it with OK.
void Chosen(WindowHandle dialog, SaveRun& run, int index) {
    if (index < 0 || static_cast<size_t>(index) >= run.model->Entries().size())
        return;
    // Read before Choose, because entering a folder replaces the entries and the index would then
    // point at something else, or past the end.
    const bool folder = run.model->Entries()[static_cast<size_t>(index)].isFolder;
    // The index is already known to be in range, so a failure here means that the folder could not
    // be read.
    if (!run.model->Choose(static_cast<size_t>(index))) {
        Notice(dialog, SaveDialogText::Unreadable);
        return;
    }
    Notice(dialog, u"");
    if (folder)
        ShowFolder(dialog, run);
    else
        SetItemText(dialog, Item::Name, run.model->TypedName().c_str());
}

// Another file of the chosen name is replaced only when the user says so.
bool MayReplace(WindowHandle dialog, const SaveRun& run, const std::u16string& path) {
    if (!FileExists(path.c_str()))
        return true;
    // The question names the file without its folder: for "/home/a/notes.txt" the last slash is at
    // 7, and the text starts at 8 with "notes.txt".
    const size_t slash = path.rfind(u'/');
    const std::u16string question = path.substr(slash == std::u16string::npos ? 0 : slash + 1) +
                                    SaveDialogText::ReplaceQuestion;
    const char16_t* caption = run.record->title ? run.record->title : SaveDialogText::DefaultTitle;
    // Any answer but Yes, Esc included, keeps the existing file.
    return ShowMessageBox(dialog, question.c_str(), caption, BoxYesNo) == BoxAnswerYes;
}

// Carries out OK. The field is edited without the model's knowledge, so its text is handed over
// first. Apart from Done with a confirmed name, every outcome leaves the dialog open, and the
// failures keep the typed text so that it can be corrected.
void Accept(WindowHandle dialog, SaveRun& run) {
    run.model->SetTypedName(ItemText(dialog, Item::Name));
    // The caller's buffer gets the path only once it is chosen for good.
    std::u16string chosen(run.record->fileNameCapacity, u'\0');
    // The model gets the caller's own capacity, so a path that it accepts also fits the caller's
    // buffer with its NUL.
    switch (run.model->Accept(chosen.data(), run.record->fileNameCapacity)) {
    case SaveAccept::Done:
        // Cuts the string from the full capacity down to the path. The copy and the NUL written
        // below go by its size: a path of 20 characters puts the NUL at index 20, whereas the
        // uncut size would put it one past the buffer's end.
        chosen.resize(chosen.find(u'\0'));
        if (!MayReplace(dialog, run, chosen))
            return;
        std::copy(chosen.begin(), chosen.end(), run.record->fileName);
        run.record->fileName[chosen.size()] = 0;
        EndDialog(dialog, DialogOkId);
        return;
    // The typed text named a folder that is now shown, so the field is emptied for the file's
    // name.
    case SaveAccept::Navigated:
        Notice(dialog, u"");
        SetItemText(dialog, Item::Name, u"");
        ShowFolder(dialog, run);
        return;
    case SaveAccept::EmptyName:
        Notice(dialog, SaveDialogText::EmptyName);
        return;
    case SaveAccept::InvalidName:
        Notice(dialog, SaveDialogText::InvalidName);
        return;
    case SaveAccept::TooLong:
        Notice(dialog, SaveDialogText::TooLong);
        return;
    }
}

// Answers 1 for a command it has taken and 0 for what is left to the default handling.
LResult SaveProc(WindowHandle dialog, uint32_t message, WParam wParam, LParam lParam) {
    switch (message) {
    case Msg::InitDialog: {
        auto* run = reinterpret_cast<SaveRun*>(lParam);
        // Stored before Build, so that a command arriving while the controls are created already
        // finds the run.
        SetWindowSlot(dialog, DialogLong::User, lParam);
        Build(dialog, *run);
        return 0; // the focus is in the name field
    }
    case Msg::Command: {
        SaveRun* run = RunOf(dialog);
        if (!run)
            return 0;
        const uint16_t id = LowWord(wParam);
        // The list must match by id and by notification code, as its entry index in lParam has
        // meaning only with SaveListChosen. The buttons are told by id alone.
        if (id == Item::List && HighWord(wParam) == SaveListChosen)
            Chosen(dialog, *run, static_cast<int>(lParam));
        else if (id == DialogOkId)
            Accept(dialog, *run);
        else if (id == DialogCancelId)
            EndDialog(dialog, DialogCancelId);
        return 1;
    }
    default:
        return 0;
    }
}

// Registers the list's class on first use; later dialogs find it already there.
void RegisterClasses() {
    WindowSystem* system = WindowSystem::Current();
    if (!system)
        return;
    if (!system->FindClass(SaveListClassName))
        RegisterSaveListClass(*system);
}

} // namespace

// Refuses a record whose size differs from this layout, and one without room for even a NUL. The
// caller's name buffer is read for the proposed name and written only by Accept, so a cancelled
// dialog leaves it as it was.
bool WindowDialogs::AskSaveFileName(SaveFileRecord* record) {
    if (!record || record->recordSize != sizeof(SaveFileRecord) || !record->fileName ||
        record->fileNameCapacity == 0 || !WindowSystem::Current())
        return false;
    // Needed before the dialog runs, since Build creates the list by its class name.
    RegisterClasses();
    SaveRun run;
    run.record = record;
    run.model = std::make_unique<SaveDialogModel>(
        record->filter, record->defaultExtension, record->fileName, record->fileNameCapacity,
        record->initialFolder ? std::u16string_view(record->initialFolder) : std::u16string_view());
    // The template brings no controls: Build creates them and sets the dialog's final place on the
    // screen.
    const DialogTemplate dialog{Style::Popup,
                                0,
                                0,
                                0,
                                160,
                                165,
                                record->title ? record->title : SaveDialogText::DefaultTitle,
                                8,
                                nullptr,
                                {}};
    const WindowHandle owner = record->owner ? record->owner : ActiveWindow();
    // Only the result that Accept ends the dialog with counts as success; Cancel or any other
    // result gives false.
    return RunModalFromTemplate(nullptr, &dialog, owner, SaveProc,
                                reinterpret_cast<LParam>(&run)) == DialogOkId;
}

} // namespace platform
