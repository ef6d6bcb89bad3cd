#pragma once
// The program's windows on the current window system, as the process entry opens them but
// without the single-copy guard (a process holds the program's name once): the page made and
// hidden, the course list shown. Close them while their window system still exists.

#include "app/app.h"
#include "app/course_browser.h"
#include "framework/modeless_list.h"
#include "framework/window.h"
#include "platform/core/windows.h"
#include "platform/system/random.h"
#include "resources/program_module.h"

namespace test {

// untitled: the course starts as the untitled default one, as at start-up.
inline void OpenProgramWindows(App& app, bool untitled = true) {
    ProgramExiting = 0;
    // A page whose window went before its object leaves its handle listed for good.
    ModelessList.SetSize(0);
    platform::ResetRandom();
    app.instance = ProgramInstance();
    app.course->Reset(untitled);
    RegisterWindowClass();
    app.CreateMainWindow();
    platform::SetWindowText(app.page->GetHandle(), u"Varnok");
    app.ShowCourseBrowser();
}

inline void CloseProgramWindows(App& app) {
    delete app.page;
    app.page = nullptr;
    app.mainWindow = nullptr;
    delete app.browser;
    app.browser = new CourseBrowser;
    app.instance = nullptr;
}

} // namespace test
