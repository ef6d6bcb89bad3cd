/*
 * Works out push-button shortcuts afresh from the window tree on each call and stores nothing.
 * Both public functions go through one walk over the parent's children, so the character to
 * underline and the key to match follow from the same rule. An earlier button's caption,
 * visibility or position can therefore change the answer for a later one.
 */
#include "platform/dialogs/shortcuts.h"

#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/styles.h"
#include "platform/core/window_internal.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialog_template.h"
#include "platform/dialogs/item_messages.h"

#include <string>

namespace platform {
namespace {

char16_t Upper(char16_t ch) {
    return ch >= u'a' && ch <= u'z' ? ch - 32 : ch;
}

bool Eligible(char16_t ch) {
    return (ch >= u'A' && ch <= u'Z') || (ch >= u'a' && ch <= u'z') || (ch >= u'0' && ch <= u'9');
}

bool IsPushButton(const WindowSystem& system, const WindowRecord& record) {
    static const std::u16string button = ControlClass::Button;
    const auto& name = system.ClassOf(record).name;
    if (name.size() != button.size())
        return false;
    for (size_t i = 0; i < name.size(); ++i)
        if (Upper(name[i]) != Upper(button[i]))
            return false;
    // The low bits hold the button type, and only the values 0 and 1 pass; higher types get no
    // letter and take none from others.
    return (record.style & ButtonStyle::TypeMask) <= ButtonStyle::DefaultPushButton;
}

// Walks the buttons of the button's parent in order and hands out letters until it reaches the
// button itself.
int Assign(WindowHandle target) {
    WindowSystem* system = WindowSystem::Current();
    const WindowRecord* record = system ? system->Find(target) : nullptr;
    const WindowRecord* parent = record ? system->Find(record->parent) : nullptr;
    if (!parent || !(record->style & Style::Child))
        return -1;
    std::u16string taken;
    for (WindowHandle sibling : parent->children) {
        const WindowRecord* s = system->Find(sibling);
        if (!s || !(s->style & Style::Visible) || !IsPushButton(*system, *s))
            continue;
        int chosen = -1;
        // For "Save", "Skip" and "Exit" in that order the result is S, then K (index 1, since S is
        // taken), then E.
        for (size_t i = 0; i < s->text.size() && chosen < 0; ++i)
            if (Eligible(s->text[i]) && taken.find(Upper(s->text[i])) == std::u16string::npos)
                chosen = static_cast<int>(i);
        if (sibling == target)
            return chosen;
        if (chosen >= 0)
            taken.push_back(Upper(s->text[static_cast<size_t>(chosen)]));
    }
    // A hidden target, or one that is no push button, ends here, because the loop skips it before
    // comparing handles.
    return -1;
}

} // namespace

int ButtonShortcutIndex(WindowHandle button) {
    return Assign(button);
}

char16_t ButtonShortcut(WindowHandle button) {
    const int index = Assign(button);
    const WindowRecord* record = internal::Record(button);
    if (index < 0 || !record)
        return 0;
    return Upper(record->text[static_cast<size_t>(index)]);
}

} // namespace platform
