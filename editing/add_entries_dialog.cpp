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

namespace {

constexpr char16_t LineFeed = 10;
constexpr char16_t CarriageReturn = 13;
constexpr char16_t SideSeparator = 124; // "|"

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
        const char16_t* sideCursor = line;
        NextToken(partA, std::size(partA), sideCursor, SideSeparator);
        partB = line + (sideCursor - line);
        if (partA[0] == 0 || partB[0] == 0 || course == nullptr)
            continue;
        auto entry = std::make_unique<Entry>(partA, partB);
        ReceivingLesson(*course)->AddEntry(entry.release());
    }
    Dialog::OnOK();
}
