#pragma once
// Dialogs made from templates: modeless and modal, the end value, items, the dialog keys and
// the default dialog procedure.

#include "platform/base/handle.h"
#include "platform/core/messages.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/system/module.h"

#include <cstdint>

namespace platform {

// The class of every dialog window; its procedure is DefaultDialogProcedure and its extra slots are
// platform::DialogLong.
inline constexpr char16_t DialogClassName[] = u"Dialog";

// The items Esc presses in a modal dialog (Cancel) and Enter presses where no other default is
// set (OK); the program's dialogs end with them.
inline constexpr uint16_t DialogOkId = 1;
inline constexpr uint16_t DialogCancelId = 2;

// Creates the dialog and its items, sends the initialisation message 272 with the first
// tab-stop item in wParam and param in lParam, and shows the dialog when the template says
// so. A top-level dialog's position counts from the top-left of the area below the navigation
// bar. Returns null when the dialog or one of its items could not be made.
WindowHandle CreateDialogFromTemplate(Instance instance, const DialogTemplate* dialogTemplate,
                                      WindowHandle owner, DialogProcedure procedure, LParam param);
// Runs the dialog modally: the owner's top-level window is disabled, a nested loop runs until
// EndDialog sets the end value, then the owner is enabled again, the dialog destroyed and the
// value returned. -1 when no dialog was made; 0 when the input ended first.
LResult RunModalFromTemplate(Instance instance, const DialogTemplate* dialogTemplate,
                             WindowHandle owner, DialogProcedure procedure, LParam param);
// The same from the module's dialog template with that id.
WindowHandle CreateDialogFromResource(Instance instance, uint32_t templateId, WindowHandle owner,
                                      DialogProcedure procedure, LParam param);
LResult RunModalFromResource(Instance instance, uint32_t templateId, WindowHandle owner,
                             DialogProcedure procedure, LParam param);

// Sets the end value. A modal dialog's owner is enabled at once and its loop ends after the
// current message; a modeless dialog is hidden.
bool EndDialog(WindowHandle dialog, LResult result);

WindowHandle DialogItem(WindowHandle dialog, int id);
int ControlId(WindowHandle window);
bool SetItemText(WindowHandle dialog, int id, const char16_t* text);
int GetItemText(WindowHandle dialog, int id, char16_t* buffer, int maxCount);
LResult SendItemMessage(WindowHandle dialog, int id, uint32_t message, WParam wParam,
                        LParam lParam);
// The next (or previous) visible, enabled tab-stop item after control, wrapping around.
WindowHandle NextTabItem(WindowHandle dialog, WindowHandle control, bool previous);
// The next (or previous) visible, enabled item of control's group, wrapping within the group.
WindowHandle NextGroupItem(WindowHandle dialog, WindowHandle control, bool previous);
// Converts a rectangle of dialog units to pixels.
bool DialogUnitsToPixels(WindowHandle dialog, Rect* rect);

// The dialog-message step of a loop: takes the dialog's keyboard messages (Tab and Shift+Tab
// move the focus, arrows move within a group, Enter presses the focused push button or sends
// command 1, Esc sends command 2 in a modal dialog) unless the focused control asks for them,
// and dispatches the dialog's other messages. False for a message of another window.
bool HandleDialogMessage(WindowHandle dialog, Message* message);

// The dialog class's procedure: calls the dialog procedure (slot DialogLong::Procedure); a
// handled message returns the stored message result, or its own result for the direct-result
// messages; what the dialog procedure leaves goes to the default dialog processing.
LResult DefaultDialogProcedure(WindowHandle dialog, uint32_t message, WParam wParam, LParam lParam);
// Messages whose dialog-procedure result is the message's result: 46, 47, 55, 57, 272 and the
// control-colour queries 306 to 312.
bool IsDialogDirectResult(uint32_t message);

} // namespace platform
