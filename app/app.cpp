#include "app/app.h"

#include "app/course_browser.h"
#include "editing/add_entries_dialog.h"
#include "files/course_keep.h"
#include "learning/learning_page.h"
#include "model/course.h"
#include "platform/core/focus.h"
#include "platform/core/session_end.h"
#include "platform/core/styles.h"
#include "platform/core/windows.h"
#include "platform/deviceshell/shell_services.h"
#include "platform/system/file.h"
#include "resources/menu_ids.h"
#include "session/session.h"

#include <new>

App::App() {
    session = new (std::nothrow) Session(prompts);
    course = session != nullptr ? &session->course : nullptr;
    browser = new (std::nothrow) CourseBrowser;
}

App::~App() {
    delete browser;
    delete session;
}

App* TheProgram() {
    return static_cast<App*>(TheApp);
}

bool App::InitInstance(platform::Instance previous, const char16_t* commandLine, int showCommand) {
    // The page and the browser work on these from their first message.
    if (session == nullptr || browser == nullptr)
        return false;
    if (!AppBase::InitInstance(previous, commandLine, showCommand))
        return false;
    ShowCourseBrowser();
    // A course named on the command line opens as if it had been chosen from the list; one
    // that does not exist yet is started new, to be saved under that name.
    if (commandLine != nullptr && *commandLine != u'\0' && page != nullptr) {
        if (platform::FileExists(commandLine))
            page->OpenDocumentAtStart(commandLine);
        else
            page->StartNamedCourse(commandLine);
    }
    return true;
}

void App::ShowCourseBrowser() {
    browser->CreateAndShow(mainWindow, MenuId::Browser, CourseFilesFilter);
    platform::PlaceWindow(browser->GetHandle(), platform::InsertAtTop, 0, 0, 0, 0,
                          platform::PositionFlag::NoSize | platform::PositionFlag::NoMove);
    // A terminal has no stylus: the list takes the keys from the start.
    platform::SetFocus(browser->GetHandle());
}

void App::CreateMainWindow() {
    page = new (std::nothrow) LearningPage(*session, *this, TheAddEntriesDialog());
    mainWindow = page;
    if (page == nullptr)
        return;
    page->mainPage = 1;
    page->CreateModeless(LearningPage::TemplateId, nullptr, instance);
    platform::ShellShowDoneButton(page->GetHandle(), 1);
    // The save-file dialog belongs to the page while its window exists.
    prompts.owner = [this] { return page != nullptr ? page->GetHandle() : nullptr; };
}

void App::SetCourseListVisible(bool visible) {
    browser->SetVisible(visible);
}

void App::BringCourseListForward() {
    const platform::WindowHandle frame = browser->frame.GetHandle();
    platform::BringToForeground(frame);
    // Activating the list: on a terminal that means the list takes the keys.
    platform::ActivateWindow(browser->GetHandle());
    platform::SetFocus(browser->GetHandle());
    platform::PlaceWindow(frame, platform::InsertAtTop, 0, 0, 0, 0,
                          platform::PositionFlag::NoSize | platform::PositionFlag::NoMove);
}

int App::ExitInstance() {
    if (!platform::EndRequestedFromOutside() || session == nullptr)
        return AppBase::ExitInstance();
    return KeepCourseAtOutsideEnd(session->course, session->hold);
}

int WinMain(platform::Instance instance, platform::Instance previousInstance,
            const char16_t* commandLine, int showCommand) {
    if (TheApp == nullptr)
        return 0;
    TheApp->instance = instance;
    if (!TheApp->InitInstance(previousInstance, commandLine, showCommand)) {
        TheApp->instance = nullptr;
        return 1;
    }
    TheApp->Run(); // the quit message's code is not the exit code
    const int code = TheApp->ExitInstance();
    TheApp->instance = nullptr;
    return code;
}

// The objects of the whole run, made before WinMain in this order (ModelessList, constant
// initialised, exists before both): the application, which sets TheApp, then the one Add
// Entries dialog, whose destructor is the exit handler that destroys it.
namespace {
[[maybe_unused]] App* const application = new (std::nothrow) App;
AddEntriesDialog addEntriesDialog;
} // namespace

AddEntriesDialog& TheAddEntriesDialog() {
    return addEntriesDialog;
}
