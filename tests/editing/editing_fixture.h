#pragma once
// A fresh window system, application and course per test, with helpers that run the editing
// dialogs modally: a test queues steps that run while a dialog waits for input, and the steps
// act on the dialog through its messages.

#include "editing/add_entries_dialog.h"
#include "framework/app_base.h"
#include "framework/window.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "model/string_heap.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/deviceshell/input_panel.h"
#include "platform/deviceshell/shell_services.h"
#include "platform/dialogs/dialogs.h"
#include "platform/frontends/headless/headless_frontend.h"
#include "resources/program_module.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace test {

using namespace platform;

class TestApp : public AppBase {
public:
    void CreateMainWindow() override {}
};

// An entry as the test writes it: A, B and score; none is written as nullptr.
struct EntryText {
    const char16_t* a;
    const char16_t* b;
    int32_t score = 0;
};

struct LessonText {
    const char16_t* name;
    std::vector<EntryText> entries;
};

inline std::u16string Text(const char16_t* text) {
    return text != nullptr ? std::u16string(text) : std::u16string();
}

class EditingTest : public ::testing::Test {
protected:
    EditingTest() {
        app.instance = ProgramInstance();
        RegisterWindowClass();
        mainWindow.Create(0, nullptr, u"Main", Style::Popup | Style::Visible, 0, 26, 240, 268,
                          nullptr, nullptr);
        app.mainWindow = &mainWindow;
        course = std::make_unique<Course>();
    }

    // Replaces the course's lessons by the given ones; the current lesson is set by the test.
    void Fill(const std::vector<LessonText>& lessons, int32_t current) {
        course->Reset(false);
        for (const LessonText& l : lessons) {
            Lesson* lesson = course->LessonAt(course->AddLesson(l.name));
            for (const EntryText& e : l.entries) {
                auto entry = std::make_unique<Entry>(e.a, e.b);
                entry->SetScore(e.score);
                lesson->AddEntry(entry.release());
            }
        }
        course->currentLesson = current;
    }

    // The entries of a lesson as (A, B) pairs.
    std::vector<std::pair<std::u16string, std::u16string>> Sides(int32_t lesson) const {
        std::vector<std::pair<std::u16string, std::u16string>> sides;
        const Lesson* l = course->LessonAt(lesson);
        for (int32_t i = 0; i < l->EntryCount(); ++i)
            sides.emplace_back(Text(l->EntryAt(i)->textA), Text(l->EntryAt(i)->textB));
        return sides;
    }

    std::vector<std::u16string> LessonNames() const {
        std::vector<std::u16string> names;
        for (int32_t i = 0; i < course->LessonCount(); ++i)
            names.push_back(Text(course->LessonAt(i)->name));
        return names;
    }

    // Runs fn when the innermost loop next waits for input.
    void Step(std::function<void()> fn) { frontend.QueueStep(std::move(fn)); }

    static void Command(WindowHandle dialog, int id) {
        SendMessage(dialog, Msg::Command, MakeWParam(static_cast<uint16_t>(id), 0),
                    reinterpret_cast<LParam>(DialogItem(dialog, id)));
    }

    static std::u16string ItemText(WindowHandle dialog, int id) {
        std::u16string text(20000, u'\0');
        const int n = GetItemText(dialog, id, text.data(), static_cast<int>(text.size()));
        text.resize(n > 0 ? static_cast<size_t>(n) : 0);
        return text;
    }

    static bool InputPanelUp() {
        InputPanelInfo info;
        QuerySystemParameter(InputPanelAction::Query, 0, &info, 0);
        return (info.flags & InputPanelFlag::On) != 0;
    }

    // Runs the Add Entries dialog on the course with the box holding text, ended by command
    // endId; returns the dialog's result.
    LResult AddEntries(AddEntriesDialog& dialog, const std::u16string& text, int endId = 1) {
        dialog.course = course.get();
        Step([&dialog, text, endId] {
            SetItemText(dialog.GetHandle(), AddEntriesDialog::TextBoxId, text.c_str());
            Command(dialog.GetHandle(), endId);
        });
        return dialog.DoModal(AddEntriesDialog::TemplateId, mainWindow.GetHandle());
    }

    HeadlessFrontend frontend;
    Device system{&frontend};
    TestApp app;
    Window mainWindow;
    std::unique_ptr<Course> course;
};

} // namespace test
