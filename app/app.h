#pragma once
// The application object: the session with the one course, the course browser and the learning
// page, which is also the main window. Start-up builds the page hidden and shows the browser.

#include "app/dialog_prompts.h"
#include "framework/app_base.h"
#include "learning/page_host.h"
#include "platform/entry/program_entry.h" // WinMain, which app/app.cpp defines
#include "platform/system/module.h"

#include <cstdint>

class AddEntriesDialog;
class Course;
class CourseBrowser;
class LearningPage;
class Session;

class App : public AppBase, public PageHost {
public:
    // The session (its course with the default lesson) and the browser object; no window yet.
    App();
    // Destroys the browser, then the session with its course. The page is never destroyed by
    // the application.
    ~App() override;

    // The base start-up, then the course browser, shown with its list on top; a course path on
    // the command line is then opened as if chosen from the list. False without a session or
    // a browser (their allocation failed).
    bool InitInstance(platform::Instance previous, const char16_t* commandLine,
                      int showCommand) override;
    // Creates the learning page, hidden, as a modeless dialog with the done button.
    void CreateMainWindow() override;
    // The end of the run. Ended from outside (the terminal closed, a termination signal), the
    // course is kept as Exit would keep it, without dialogs; 1 when it could not be.
    int ExitInstance() override;
    // Start-up's own step after the base: the course browser, aimed at the page, shown, with
    // its document list on top.
    void ShowCourseBrowser();

    // The course list beside the page.
    void SetCourseListVisible(bool visible) override;
    void BringCourseListForward() override;

    LearningPage* page = nullptr;
    CourseBrowser* browser = nullptr;
    // The session's questions as dialogs; the save dialog belongs to the page.
    DialogPrompts prompts;
    Session* session = nullptr;
    // The session's course; null without a session.
    Course* course = nullptr;
};

// TheApp as the program's application; null before it is made.
App* TheProgram();

// The one Add Entries dialog of the run.
AddEntriesDialog& TheAddEntriesDialog();

// The browser's document filter (description and pattern, then one more NUL).
inline constexpr char16_t CourseFilesFilter[] = u"Course Files\0*.vkc\0";
