#pragma once
// The application object: the one course, the course browser and the learning page, which is
// also the main window. Start-up builds the page hidden and shows the browser.

#include "framework/app_base.h"
#include "platform/entry/program_entry.h" // WinMain, which app/app.cpp defines
#include "platform/system/module.h"

#include <cstdint>

class Course;
class CourseBrowser;
class LearningPage;

class App : public AppBase {
public:
    // The course (with its default lesson) and the browser object; no window yet.
    App();
    // Destroys the browser, then the course. The page is never destroyed by the application.
    ~App() override;

    // The base start-up, then the course browser, shown with its list on top; a course path on
    // the command line is then opened as if chosen from the list.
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

    LearningPage* page = nullptr;
    CourseBrowser* browser = nullptr;
    Course* course = nullptr;
};

// TheApp as the program's application; null before it is made.
App* TheProgram();

// The browser's menu bar and document filter (description and pattern, then one more NUL).
inline constexpr uint32_t BrowserMenuBarId = 107;
inline constexpr char16_t CourseFilesFilter[] = u"Course Files\0*.vkc\0";
