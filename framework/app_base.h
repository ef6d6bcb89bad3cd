#pragma once
// The part of the application object that the framework knows: the instance, the accelerator
// table, the main window, start-up, the message loop and the end of the run. The program
// derives its application from it; the derived constructor runs after this one, so TheApp and
// the string heap exist before any of the program's own objects are made.

#include "platform/system/module.h"

class Wnd;

class AppBase {
public:
    platform::Instance instance = nullptr;
    void* accelerators = nullptr;
    Wnd* mainWindow = nullptr;

    // Sets TheApp to this object and creates the string heap.
    AppBase();
    AppBase(const AppBase&) = delete;
    AppBase& operator=(const AppBase&) = delete;
    // Destroys the string heap.
    virtual ~AppBase();

    // The single-instance guard, the window class, the main window and its title. False when
    // another copy runs or no main window object was made.
    virtual bool InitInstance(platform::Instance previous, const char16_t* commandLine,
                              int showCommand);
    // The message loop; returns the quit message's parameter.
    virtual int Run();
    virtual int ExitInstance();
    // Must leave mainWindow set.
    virtual void CreateMainWindow() = 0;
};

extern AppBase* TheApp;

// The module the program's resources come from: the application's instance once it is set,
// else the program's own module.
platform::Instance ProgramModule();

// The name under which the program guards against a second copy.
inline constexpr char16_t StartMutexName[] = u"ZLibStartMutext";
