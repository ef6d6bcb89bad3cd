/*
 * Passes window messages to the attached Wnd object and sends what it leaves unhandled on to a
 * fallback procedure. The object is found in the window's UserData slot, which AttachObject fills,
 * called either by WindowProc at the creation message or by Window::Create for a control. Handlers
 * answer through the handled flag alone, as their return values are dropped here.
 */
#include "framework/window.h"
#include "framework/wnd.h"
#include "platform/core/default_proc.h"
#include "platform/core/messages.h"
#include "platform/core/styles.h"
#include "platform/core/windows.h"

namespace {

Wnd* AttachedObject(platform::WindowHandle window) {
    return reinterpret_cast<Wnd*>(platform::GetWindowSlot(window, platform::WindowLong::UserData));
}

} // namespace

// Only the pointer is stored, without ownership; passing null detaches the window from its object.
void AttachObject(platform::WindowHandle window, Wnd* object) {
    platform::SetWindowSlot(window, platform::WindowLong::UserData,
                            reinterpret_cast<platform::LParam>(object));
}

platform::LResult WindowProc(platform::WindowHandle window, uint32_t message,
                             platform::WParam wParam, platform::LParam lParam) {
    Wnd* object = nullptr;
    if (message == platform::Msg::Create) {
        const auto* record = reinterpret_cast<const platform::CreateRecord*>(lParam);
        object = record != nullptr ? static_cast<Wnd*>(record->createParam) : nullptr;
        AttachObject(window, object);
        if (object != nullptr)
            object->handle = window;
    } else {
        object = AttachedObject(window);
    }
    // Covers messages that arrive before the creation message and windows made without an object.
    if (object == nullptr)
        return platform::DefaultWindowProcedure(window, message, wParam, lParam);

    bool handled = false;
    switch (message) {
    case platform::Msg::Notify: {
        // The object attached to the sending control takes its notifications; a control
        // without one gets no handler here.
        auto* header = reinterpret_cast<platform::NotifyHeader*>(lParam);
        if (header != nullptr && header->source != nullptr)
            if (Wnd* target = AttachedObject(header->source))
                target->OnNotify(header->code, header, &handled);
        break;
    }
    case platform::Msg::Command:
        object->OnCommand(platform::LowWord(wParam), platform::HighWord(wParam),
                          reinterpret_cast<platform::WindowHandle>(lParam), &handled);
        break;
    default:
        object->OnMessage(window, message, wParam, lParam, &handled);
        break;
    }
    if (handled)
        return 0;
    // Set for a control that Create took over: its original procedure keeps doing the work that
    // the object leaves alone.
    if (object->previousProc != nullptr)
        return platform::CallProcedure(object->previousProc, object->GetHandle(), message, wParam,
                                       lParam);
    return platform::DefaultWindowProcedure(window, message, wParam, lParam);
}
