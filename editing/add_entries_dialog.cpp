#include "editing/add_entries_dialog.h"

#include "editing/next_token.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/text.h"
#include "platform/deviceshell/status_line.h"
#include "platform/dialogs/dialogs.h"

#include <iterator>
#include <memory>
#include <string_view>

namespace {

constexpr char16_t LineFeed = 10;
constexpr char16_t CarriageReturn = 13;
constexpr char16_t SideSeparator = 124; // "|"
constexpr char16_t Tab = 9;

// The lesson that receives the new entries. A course without a valid current lesson gets a
// lesson "Lesson1" at the end, which becomes current: the entries never go to a lesson that
// does not exist, and the lines the learner typed are not thrown away.
Lesson* ReceivingLesson(Course& course) {
    if (Lesson* lesson = course.CurrentLesson())
        return lesson;
    course.currentLesson = course.AddLesson(u"Lesson1");
    return course.CurrentLesson();
}

} // namespace

bool AddEntriesDialog::OnInitDialog() {
    // The top bar names the dialog while it is open.
    platform::SetWindowNote(GetHandle(), u"Add Entries");
    platform::SetHelpTopic(GetHandle(), u"add");
    skipped = 0;
    return Dialog::OnInitDialog();
}

void AddEntriesDialog::OnOK() {
    text[0] = 0;
    platform::GetItemText(GetHandle(), TextBoxId, text, static_cast<int>(std::size(text)));
    text[std::size(text) - 1] = 0;

    const char16_t* cursor = text;
    // Lines and A sides longer than their buffers are cut at the buffer's limit.
    while (NextToken(line, std::size(line), cursor, LineFeed)) {
        size_t length = TextLength(line);
        if (length > 0 && line[length - 1] == CarriageReturn)
            line[length - 1] = 0;
        if (line[0] == 0)
            continue;
        const std::u16string_view shown(line);
        const char16_t separator =
            shown.find(SideSeparator) == shown.npos && shown.find(Tab) != shown.npos
                ? Tab
                : SideSeparator;
        const char16_t* sideCursor = line;
        NextToken(partA, std::size(partA), sideCursor, separator);
        partB = line + (sideCursor - line);
        if (partA[0] == 0 || partB[0] == 0 || course == nullptr) {
            ++skipped;
            continue;
        }
        auto entry = std::make_unique<Entry>(partA, partB);
        ReceivingLesson(*course)->AddEntry(entry.release());
    }
    Dialog::OnOK();
}
