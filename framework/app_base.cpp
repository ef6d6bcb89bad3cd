#include "framework/app_base.h"

#include "framework/modeless_list.h"
#include "framework/window.h"
#include "framework/wnd.h"
#include "model/string_heap.h"
#include "platform/core/focus.h"
#include "platform/core/message_loop.h"
#include "platform/core/windows.h"
#include "platform/dialogs/dialogs.h"
#include "platform/system/exit_report.h"
#include "platform/system/last_error.h"
#include "platform/system/named_mutex.h"
#include "platform/system/native_text.h"
#include "platform/system/runtime_folder.h"
#include "resources/program_module.h"
#include "resources/string_ids.h"

AppBase* TheApp = nullptr;

platform::Instance ProgramModule() {
    if (TheApp != nullptr && TheApp->instance != nullptr)
        return TheApp->instance;
    return ProgramInstance();
}

AppBase::AppBase() {
    TheApp = this;
    // Every text of the model lives in this heap, so it comes before any of them.
    StringHeap::Create();
}

AppBase::~AppBase() {
    StringHeap::Destroy();
}

namespace {

std::string RuntimeFolderShown() {
    std::string folder;
    return platform::FindRuntimeFolder(folder) ? folder : std::string("none can be trusted");
}

} // namespace

bool AppBase::InitInstance(platform::Instance, const char16_t*, int) {
    char16_t name[100];
    platform::LoadStringResource(instance, StringId::ProgramName, name, 100);

    // The mutex is never closed: the end of the process releases the name.
    if (platform::CreateNamedMutex(StartMutexName) == nullptr) {
        // Without the lock a second copy could run and each save over the other's course.
        platform::ReportOnExit(u"not started: the lock that keeps a second copy from running "
                               u"cannot be made in the runtime folder (" +
                               platform::TextFromNative(RuntimeFolderShown()) + u")");
        return false;
    }
    const uint32_t error = platform::GetLastError();
    if (error == platform::ErrorCode::AlreadyExists || error == platform::ErrorCode::AccessDenied) {
        if (platform::WindowHandle running = platform::FindTopLevelWindow(nullptr, name))
            platform::BringToForeground(running);
        return false;
    }

    RegisterWindowClass();
    // The platform's controls are registered with every window system; nothing to start here.

    CreateMainWindow();
    if (mainWindow == nullptr)
        return false;
    platform::SetWindowText(mainWindow->GetHandle(), name);
    return true;
}

int AppBase::Run() {
    platform::Message message;
    while (platform::WaitForMessage(&message, nullptr, 0, 0)) {
        if (platform::ApplyAccelerators(message.window, static_cast<platform::Haccel>(accelerators),
                                        &message))
            continue;
        if (mainWindow != nullptr && mainWindow->TakeMessage(message))
            continue;
        // A dialog may leave the list while a message is handled, so the size is read anew.
        bool taken = false;
        for (int32_t i = 0; i < ModelessList.size && !taken; ++i)
            taken = platform::HandleDialogMessage(
                static_cast<platform::WindowHandle>(ModelessList.data[i]), &message);
        if (taken)
            continue;
        platform::TranslateKeys(&message);
        platform::DispatchToWindow(&message);
    }
    return static_cast<int>(message.wParam);
}

int AppBase::ExitInstance() {
    return 0;
}
