#pragma once
// The common dialogs as real dialogs of the window system: a modal message box and the
// save-file dialog. The process entry installs them with SetCommonDialogProvider; tests may
// install them too and drive them with a scripted front end.

#include "platform/commdlg/dialog_provider.h"

namespace platform {

class WindowDialogs : public CommonDialogProvider {
public:
    // The box: the caption on the navigation bar, the text wrapped, one OK button; Enter, Esc
    // and a tap on OK close it, and it answers BoxAnswerOk. With BoxYesNo it has Yes and No
    // buttons instead and answers BoxAnswerYes only for Yes (No is the default, Esc is No).
    // With no owner the window that is active is disabled meanwhile, so nothing behind the box
    // takes input.
    int ShowMessageBox(WindowHandle owner, const char16_t* text, const char16_t* caption,
                       uint32_t style) override;
    // The dialog over the area between the bars: the folder, its folders and matching files,
    // the name, OK and Cancel. A name that exists already is given back only once the user
    // answered Yes to replacing it; No returns to the dialog. True with the full path in the
    // record's buffer; false when cancelled or when the record is unusable.
    bool AskSaveFileName(SaveFileRecord* record) override;
};

// The dialogs' texts that tests and the legend name.
namespace SaveDialogText {
inline constexpr char16_t DefaultTitle[] = u"Save As";
inline constexpr char16_t FolderLabel[] = u"Folder: ";
inline constexpr char16_t NameLabel[] = u"Name:";
inline constexpr char16_t EmptyName[] = u"Type a file name.";
inline constexpr char16_t InvalidName[] = u"That name cannot be a file name.";
inline constexpr char16_t TooLong[] = u"That name is too long.";
inline constexpr char16_t Unreadable[] = u"That folder cannot be read.";
inline constexpr char16_t ReplaceQuestion[] = u" already exists.\nReplace it?"; // after the name
} // namespace SaveDialogText

} // namespace platform
