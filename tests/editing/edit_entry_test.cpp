/*
 * Runs the Edit Entry dialog on the only entry of a one-lesson course. The tests go through Edit,
 * which queues a step that reads or types in the boxes and ends the dialog, and then look at the
 * entry itself. They cover the texts shown on opening, the copies stored by OK, the length limit
 * and a cancel that changes nothing.
 */
#include "editing_fixture.h"

#include "editing/edit_entry_dialog.h"

namespace test {
namespace {

class EditEntryTest : public EditingTest {
protected:
    // The score of 50 is not the 0 of a new entry, so an edit that reset it would be noticed.
    EditEntryTest() { Fill({{u"Only", {{u"Dog", u"Der Hund", 50}}}}, 0); }

    // Looked up on each call, because a pointer kept across Fill would refer to an entry of the
    // earlier contents.
    Entry* entry() { return course->LessonAt(0)->EntryAt(0); }

    // Runs the dialog on the entry: reads both boxes, types the given texts (unless null) and
    // ends with endId.
    LResult Edit(const char16_t* a, const char16_t* b, int endId,
                 std::pair<std::u16string, std::u16string>* shown = nullptr) {
        EditEntryDialog dialog;
        dialog.entry = entry();
        // Queued before DoModal, which returns only once the dialog has ended; the step runs
        // inside its loop, when the handle exists.
        Step([&] {
            WindowHandle handle = dialog.GetHandle();
            // Read before anything is typed, so shown holds the texts the dialog opened with.
            if (shown != nullptr)
                *shown = {ItemText(handle, EditEntryDialog::TextABoxId),
                          ItemText(handle, EditEntryDialog::TextBBoxId)};
            if (a != nullptr)
                SetItemText(handle, EditEntryDialog::TextABoxId, a);
            if (b != nullptr)
                SetItemText(handle, EditEntryDialog::TextBBoxId, b);
            Command(handle, endId);
        });
        return dialog.DoModal(EditEntryDialog::TemplateId, nullptr);
    }
};

TEST_F(EditEntryTest, OpensWithTheEntrysTexts) {
    std::pair<std::u16string, std::u16string> shown;
    Edit(nullptr, nullptr, 2, &shown);
    EXPECT_EQ(shown, std::make_pair(std::u16string(u"Dog"), std::u16string(u"Der Hund")));

    // The entry owns its text, so it is freed before the pointer is cleared. A side without a text
    // must open as an empty box.
    FreeString(entry()->textA);
    entry()->textA = nullptr;
    Edit(nullptr, nullptr, 2, &shown);
    EXPECT_EQ(shown, std::make_pair(std::u16string(), std::u16string(u"Der Hund")));
    EXPECT_TRUE(InputPanelUp()) << "the dialog leaves the input panel up";
}

TEST_F(EditEntryTest, OkStoresNewCopiesAndKeepsTheScore) {
    struct Case {
        const char* name;
        const char16_t* typedA;
        const char16_t* typedB;
        const char16_t* a; // nullptr: none
        const char16_t* b;
    };
    // A null typed text leaves the box alone, while an empty one clears it; a cleared A side is
    // stored as a null pointer and not as an empty string.
    const Case cases[] = {
        {"unchanged", nullptr, nullptr, u"Dog", u"Der Hund"},
        {"both changed", u"Cat", u"Die Katze", u"Cat", u"Die Katze"},
        {"A cleared", u"", nullptr, nullptr, u"Der Hund"},
        {"line breaks and bars are plain text", u"a|b\r\nc", u"x", u"a|b\r\nc", u"x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Fill({{u"Only", {{u"Dog", u"Der Hund", 50}}}}, 0);
        EXPECT_EQ(Edit(c.typedA, c.typedB, 1), 1);
        EXPECT_EQ(course->LessonAt(0)->EntryCount(), 1);
        if (c.a == nullptr) {
            EXPECT_EQ(entry()->textA, nullptr);
        } else {
            ASSERT_NE(entry()->textA, nullptr);
            EXPECT_EQ(Text(entry()->textA), c.a);
        }
        EXPECT_EQ(Text(entry()->textB), c.b);
        EXPECT_EQ(entry()->score, 50);
        EXPECT_EQ(Text(entry()->scoreText), u"50");
    }
}

TEST_F(EditEntryTest, LongTextIsCutTo799Characters) {
    const std::u16string longText(1000, u'x');
    Edit(longText.c_str(), longText.c_str(), 1);
    EXPECT_EQ(Text(entry()->textA), longText.substr(0, 799));
    EXPECT_EQ(Text(entry()->textB), longText.substr(0, 799));
}

TEST_F(EditEntryTest, CancelLeavesTheEntryAsItWas) {
    // The pointers are compared as well as the text, because Cancel must not even swap in equal
    // copies.
    char16_t* oldA = entry()->textA;
    char16_t* oldB = entry()->textB;
    EXPECT_EQ(Edit(u"changed", u"", 2), 2);
    EXPECT_EQ(entry()->textA, oldA);
    EXPECT_EQ(entry()->textB, oldB);
    EXPECT_EQ(Text(entry()->textA), u"Dog");
    EXPECT_EQ(entry()->score, 50);
}

} // namespace
} // namespace test
