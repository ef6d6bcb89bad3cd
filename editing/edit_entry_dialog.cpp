/*
 * Loads an entry's two texts into edit boxes and, on OK, replaces the entry's strings with fresh
 * copies of the boxes' contents. The caller sets the entry before running the dialog; without one,
 * OK just ends it.
 */
#include "editing/edit_entry_dialog.h"

#include "model/entry.h"
#include "model/string_heap.h"
#include "platform/deviceshell/input_panel.h"
#include "platform/deviceshell/shell_services.h"
#include "platform/deviceshell/status_line.h"
#include "platform/dialogs/dialogs.h"

#include <iterator>

namespace {

const char16_t* OrEmpty(const char16_t* text) {
    return text != nullptr ? text : u"";
}

} // namespace

bool EditEntryDialog::OnInitDialog() {
    // The top bar names the dialog while it is open.
    platform::SetWindowNote(GetHandle(), u"Edit Entry");
    platform::SetHelpTopic(GetHandle(), u"entry");
    platform::WindowHandle dialog = GetHandle();
    if (entry != nullptr) {
        platform::SetItemText(dialog, TextABoxId, OrEmpty(entry->textA));
        platform::SetItemText(dialog, TextBBoxId, OrEmpty(entry->textB));
    }
    platform::ShowInputPanel(platform::InputPanelShow::On);
    return true;
}

void EditEntryDialog::OnOK() {
    if (entry != nullptr) {
        platform::WindowHandle dialog = GetHandle();
        const int count = static_cast<int>(std::size(buffer));

        // Emptied first, so that a read that writes nothing gives an empty text and not what an
        // earlier read left.
        buffer[0] = 0;
        platform::GetItemText(dialog, TextABoxId, buffer, count);
        buffer[count - 1] = 0;
        FreeString(entry->textA);
        entry->textA = DupString(buffer);

        // Both boxes share the buffer, so the A text must already be copied by now.
        buffer[0] = 0;
        platform::GetItemText(dialog, TextBBoxId, buffer, count);
        buffer[count - 1] = 0;
        FreeString(entry->textB);
        entry->textB = DupString(buffer);
    }
    Dialog::OnOK();
}
