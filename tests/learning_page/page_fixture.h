#pragma once
// The application's start-up on a fresh headless window system, without the single-instance
// guard (a process holds the program's name once): the page created hidden, the browser shown.
// Each test gets a fresh untitled course, a folder of its own and scripted common dialogs.

#include "app/app.h"
#include "app/course_browser.h"
#include "framework/modeless_list.h"
#include "framework/window.h"
#include "learning/learning_page.h"
#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "platform/commdlg/scripted_dialogs.h"
#include "platform/controls/combo_messages.h"
#include "platform/controls/document_list_records.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/messages.h"
#include "platform/core/window_system.h"
#include "platform/core/windows.h"
#include "platform/device/device.h"
#include "platform/deviceshell/menu_bar.h"
#include "platform/deviceshell/menu_state.h"
#include "platform/dialogs/dialogs.h"
#include "platform/frontends/headless/headless_frontend.h"
#include "platform/system/file_faults.h"
#include "platform/system/random.h"
#include "resources/program_module.h"
#include "tests/support/program_windows.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

struct LessonData {
    const char16_t* name;
    std::vector<std::pair<const char16_t*, const char16_t*>> entries;
};

class PageTest : public testing::Test {
protected:
    PageTest() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "varnok-page-XXXXXX").string();
        folder = std::filesystem::path(mkdtemp(pattern.data()));
        platform::ClearFileFaults();
        test::OpenProgramWindows(app);
    }
    ~PageTest() override {
        platform::ClearFileFaults();
        // The windows go while their window system still exists.
        test::CloseProgramWindows(app);
        std::filesystem::remove_all(folder);
    }

    platform::WindowHandle Page() const { return app.page->GetHandle(); }
    platform::WindowHandle Frame() const { return app.browser->frame.GetHandle(); }
    platform::WindowHandle Item(int id) const { return platform::DialogItem(Page(), id); }
    Course& course() { return *app.course; }
    LearningPage& page() { return *app.page; }

    // A command as the menu bar, a button or the lesson box sends it.
    void Command(uint16_t id, uint16_t code = 0) {
        platform::SendMessage(Page(), platform::Msg::Command, platform::MakeWParam(id, code), 0);
    }

    std::u16string ItemText(int id) const {
        char16_t text[1600] = {};
        platform::GetItemText(Page(), id, text, 1600);
        return text;
    }
    bool Enabled(int id) const { return platform::IsWindowEnabled(Item(id)); }
    // Whether the page's menu shows the check mark on the item with that command.
    bool MenuChecked(uint32_t command) {
        const platform::MenuHandle menu = app.page->GetMenuBarMenu();
        const int32_t state = platform::MarkMenuCommand(menu, command, 0);
        platform::MarkMenuCommand(menu, command, static_cast<uint32_t>(state));
        return state == static_cast<int32_t>(platform::MenuCheck::Checked);
    }
    int32_t LessonBoxSelection() const {
        return static_cast<int32_t>(platform::SendItemMessage(
            Page(), LearningPage::LessonBoxId, platform::ComboMsg::GetCurrentSelection, 0, 0));
    }

    // Replaces the course's lessons; the first becomes current.
    void Fill(std::initializer_list<LessonData> lessons) {
        course().Reset(false);
        for (const LessonData& data : lessons) {
            const int32_t index = course().AddLesson(data.name);
            for (const auto& [a, b] : data.entries)
                course().LessonAt(index)->AddEntry(new Entry(a, b));
        }
        course().currentLesson = 0;
    }

    std::u16string PathOf(const std::string& name) const { return (folder / name).u16string(); }

    // Writes a course file through a second course object.
    void WriteCourse(const std::string& name, std::initializer_list<LessonData> lessons,
                     int32_t current = 0) {
        Course other;
        other.Reset(false);
        for (const LessonData& data : lessons) {
            const int32_t index = other.AddLesson(data.name);
            for (const auto& [a, b] : data.entries)
                other.LessonAt(index)->AddEntry(new Entry(a, b));
        }
        other.currentLesson = current;
        ASSERT_TRUE(other.Write(PathOf(name).c_str()));
    }

    // The browser's document list reports a chosen file.
    void ChooseDocument(const std::u16string& path) {
        platform::DocChosenRecord record;
        record.header.source = app.browser->GetHandle();
        record.header.sourceId = BrowserListId;
        record.header.code = DocumentChosenCode;
        record.index = 0;
        record.path = path.c_str();
        platform::SendMessage(Frame(), platform::Msg::Notify, BrowserListId,
                              reinterpret_cast<platform::LParam>(&record));
    }

    // While the next modal dialog waits, sends it a command (1 OK, 2 cancel).
    void AnswerModal(uint16_t command, std::function<void(platform::WindowHandle)> before = {}) {
        frontend.QueueStep([command, before] {
            const platform::WindowHandle dialog = platform::ActiveWindow();
            if (before)
                before(dialog);
            platform::SendMessage(dialog, platform::Msg::Command, platform::MakeWParam(command, 0),
                                  0);
        });
    }

    platform::HeadlessFrontend frontend;
    platform::Device system{&frontend};
    platform::ScriptedDialogs dialogs;
    App& app = *TheProgram();
    std::filesystem::path folder;
};
