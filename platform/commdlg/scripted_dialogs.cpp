/*
 * Replaces the installed dialog provider for as long as the object lives, and answers from two
 * queues without showing anything. Each call is recorded first and then takes at most one answer
 * from the front of its queue, so answers must be queued before the code under test asks.
 */
#include "platform/commdlg/scripted_dialogs.h"

namespace platform {

namespace {

// Constructing a string from a null pointer is undefined, so null is turned into empty text.
std::u16string OrEmpty(const char16_t* text) {
    return text != nullptr ? text : u"";
}

// A filter list runs to its double NUL.
std::u16string FilterList(const char16_t* filter) {
    std::u16string list;
    if (filter == nullptr)
        return list;
    // Each part is copied with its NUL. For "A\0B\0\0" the parts are "A", "B" and an empty one,
    // whose NUL completes the double ending.
    while (true) {
        std::u16string part = filter;
        list += part;
        list.push_back(0);
        filter += part.size() + 1;
        if (part.empty())
            return list;
    }
}

} // namespace

ScriptedDialogs::ScriptedDialogs() : previous(SetCommonDialogProvider(this)) {}

// Puts back the provider found at construction, so nested objects must end in reverse order.
ScriptedDialogs::~ScriptedDialogs() {
    SetCommonDialogProvider(previous);
}

bool ScriptedDialogs::AskSaveFileName(SaveFileRecord* record) {
    SaveCall call;
    call.recordSize = record->recordSize;
    call.owner = record->owner;
    call.filter = FilterList(record->filter);
    call.proposedName = OrEmpty(record->fileName);
    call.fileNameCapacity = record->fileNameCapacity;
    call.hasInitialFolder = record->initialFolder != nullptr;
    call.title = OrEmpty(record->title);
    call.flags = record->flags;
    call.defaultExtension = OrEmpty(record->defaultExtension);
    saveCalls.push_back(std::move(call));

    // An empty queue and a queued cancel both return false, but only the latter uses up an entry.
    if (answers.empty() || !answers.front()) {
        if (!answers.empty())
            answers.pop_front();
        return false;
    }
    std::u16string name = std::move(*answers.front());
    answers.pop_front();
    // The extra unit is for the terminator: a capacity of 260 takes at most 259 units. The answer
    // is already used up by now.
    if (record->fileName == nullptr || name.size() + 1 > record->fileNameCapacity)
        return false; // as a real dialog would refuse a name that its buffer cannot take
    name.copy(record->fileName, name.size());
    record->fileName[name.size()] = 0;
    return true;
}

int ScriptedDialogs::ShowMessageBox(WindowHandle owner, const char16_t* text,
                                    const char16_t* caption, uint32_t style) {
    boxes.push_back({owner, OrEmpty(text), OrEmpty(caption), style});
    // Boxes without a question leave the queued answers untouched.
    if ((style & BoxButtonsMask) != BoxYesNo)
        return BoxAnswerOk;
    bool yes = !questionAnswers.empty() && questionAnswers.front();
    if (!questionAnswers.empty())
        questionAnswers.pop_front();
    return yes ? BoxAnswerYes : BoxAnswerNo;
}

} // namespace platform
