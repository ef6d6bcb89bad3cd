#pragma once
// The dialog that changes both texts of one entry; OK stores them, cancel leaves the entry.

#include "framework/dialog.h"
#include "resources/dialog_ids.h"

#include <cstdint>

struct Entry;

class EditEntryDialog : public Dialog {
public:
    static constexpr uint16_t TemplateId = DialogId::EditEntry;
    static constexpr int TextABoxId = EditEntryItem::TextA;
    static constexpr int TextBBoxId = EditEntryItem::TextB;

    // Puts the entry's texts into the two boxes and shows the input panel.
    bool OnInitDialog() override;
    // Replaces both texts by copies of the boxes' texts (at most 799 characters each); an
    // empty box leaves none. Ends the dialog with 1.
    void OnOK() override;

    Entry* entry = nullptr;
    char16_t buffer[800];
};
