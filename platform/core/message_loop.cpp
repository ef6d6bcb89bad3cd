/*
 * Delivers messages to window procedures, either directly through SendMessage or by way of a loop
 * that takes them and passes them to DispatchToWindow. TakeNext holds the order: the posted queue,
 * the quit flag, the input queue, fresh front-end events, then a paint message made up for an
 * invalid window. WaitForMessage adds idle work, the screen flush and the blocking wait around it,
 * while PollMessage uses it bare. Both queues, the quit state and the modifiers live in the one
 * WindowSystem, so nested loops share them.
 */
#include "platform/core/message_loop.h"

#include "platform/core/focus.h"
#include "platform/core/input_routing.h"
#include "platform/core/paint.h"
#include "platform/core/virtual_keys.h"
#include "platform/core/window_internal.h"
#include "platform/core/windows.h"
#include "platform/system/utf.h"

namespace platform {

using namespace internal;

LResult SendMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    WindowSystem* system = System();
    const WindowRecord* record = system ? system->Find(window) : nullptr;
    if (!record || !record->procedure)
        return 0;
    // The procedure is copied out and the record is not touched after the call, because the
    // procedure may destroy its own window. depth counts the procedures still running, and
    // WaitForMessage releases the graveyard only when it is 0.
    const WindowProcedure procedure = record->procedure;
    ++system->depth;
    const LResult result = procedure(window, message, wParam, lParam);
    --system->depth;
    return result;
}

bool PostMessage(WindowHandle window, uint32_t message, WParam wParam, LParam lParam) {
    WindowSystem* system = System();
    if (!system || (window && !system->Find(window)))
        return false;
    Message m;
    m.window = window;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = system->tick;
    system->posted.push_back(m);
    return true;
}

// Sets a flag rather than queueing a message, so messages already posted are still delivered
// first. A second call before the quit is taken replaces the code.
void PostQuit(int code) {
    if (WindowSystem* system = System()) {
        system->quitPosted = true;
        system->quitCode = code;
    }
}

namespace {

enum class Take { Got, Quit, Nothing };

// One round of the queue order: posted, quit, input, paint. Never waits.
Take TakeNext(WindowSystem& system, Message* out, bool remove) {
    for (;;) {
        while (!system.posted.empty()) {
            Message m = system.posted.front();
            // PostMessage refused stale handles, but the window may have been destroyed since. A
            // message without a window is kept, as it is meant for the loop.
            if (m.window && !system.Find(m.window)) {
                system.posted.pop_front();
                continue;
            }
            if (remove)
                system.posted.pop_front();
            *out = m;
            return Take::Got;
        }
        // Taking the quit clears the flag, so one PostQuit ends one loop; a nested loop that
        // should end its outer loop too has to post it again.
        if (system.quitPosted) {
            if (remove)
                system.quitPosted = false;
            *out = Message{};
            out->message = Msg::Quit;
            out->wParam = static_cast<WParam>(system.quitCode);
            return Take::Quit;
        }
        while (!system.input.empty()) {
            Message m = system.input.front();
            if (m.window && !system.Find(m.window)) {
                system.input.pop_front();
                continue;
            }
            // Looking without removing leaves the modifiers and the activation alone; both change
            // when the message is really taken.
            if (!remove) {
                *out = m;
                return Take::Got;
            }
            system.input.pop_front();
            system.keyModifiers = m.modifiers;
            if (m.message == Msg::LButtonDown) {
                // A tap activates the window's top-level window first.
                const WindowHandle top = TopLevelOf(system, m.window);
                if (top && system.active != top)
                    ActivateWindow(top);
                // The tapped window may be gone after the activation, so it is looked up again and
                // the tap is dropped if it is.
                if (!system.Find(m.window))
                    continue;
            }
            *out = m;
            return Take::Got;
        }
        // Pending input from the front end becomes messages, then the round starts again.
        if (Frontend* frontend = system.GetFrontend(); frontend && !system.inputEnded) {
            InputEvent event;
            if (frontend->NextEvent(event, false)) {
                RouteInput(system, event);
                continue;
            }
        }
        // Paint messages are never queued: one is made whenever nothing else is waiting, and made
        // again until the window is validated. Several invalidations thus end in one paint.
        if (WindowHandle window = FirstInvalidWindow(system)) {
            *out = Message{};
            out->window = window;
            out->message = Msg::Paint;
            return Take::Got;
        }
        return Take::Nothing;
    }
}

} // namespace

bool WaitForMessage(Message* message, WindowHandle, uint32_t, uint32_t) {
    WindowSystem* system = System();
    if (!system || !message)
        return false;
    bool idleDone = false;
    for (;;) {
        // A loop run inside a window procedure, such as a modal one, has a depth above 0 and must
        // not release what the outer calls may still use.
        if (system->depth == 0)
            system->ReleaseGraveyard();
        const Take take = TakeNext(*system, message, true);
        if (take == Take::Got) {
            ++system->tick;
            return true;
        }
        if (take == Take::Quit)
            return false;
        if (!idleDone && (system->idle || !system->descriptors.Empty())) {
            // Idle work may queue messages (a request from another copy, a readable watched
            // descriptor): look again first.
            idleDone = true;
            system->descriptors.PostReady();
            if (system->idle)
                system->idle();
            continue;
        }
        // Idle work runs once before each wait. Clearing the flag here lets it run again after the
        // next event, while the second look at the queues does not repeat it.
        idleDone = false;
        // Idle: show the screen, then wait for input.
        system->FlushScreen();
        Frontend* frontend = system->GetFrontend();
        InputEvent event;
        if (!frontend || system->inputEnded || !frontend->NextEvent(event, true)) {
            // No input can come any more: end the loop as a quit would.
            system->inputEnded = true;
            *message = Message{};
            message->message = Msg::Quit;
            return false;
        }
        RouteInput(*system, event);
    }
}

// Quit counts as a message here and returns true, unlike in WaitForMessage, so the caller has to
// check for Msg::Quit itself.
bool PollMessage(Message* message, WindowHandle, uint32_t, uint32_t, uint32_t remove) {
    WindowSystem* system = System();
    if (!system || !message)
        return false;
    return TakeNext(*system, message, remove != 0) != Take::Nothing;
}

void ShowScreenNow() {
    WindowSystem* system = System();
    if (!system)
        return;
    // A paint validates its window; one that invalidates others has them painted too, up to
    // a bound, so a window that keeps invalidating itself cannot hold the start up.
    for (int round = 0; round < 256; ++round) {
        const WindowHandle window = FirstInvalidWindow(*system);
        if (!window)
            break;
        Message paint;
        paint.window = window;
        paint.message = Msg::Paint;
        DispatchToWindow(&paint);
    }
    system->FlushScreen();
}

bool TranslateKeys(const Message* message) {
    if (!message || message->message != Msg::KeyDown || message->character == 0)
        return false;
    // A character above 0xFFFF becomes two messages, a surrogate pair: U+1F600 less 0x10000 is
    // 0xF600, which gives 0xD83D and 0xDE00. Being posted, they are taken before the key-up
    // message that waits in the input queue.
    char32_t ch = message->character;
    if (ch >= 0x10000 && ch <= 0x10FFFF) {
        ch -= 0x10000;
        PostMessage(message->window, Msg::Char, 0xD800 + (ch >> 10), 1);
        PostMessage(message->window, Msg::Char, 0xDC00 + (ch & 0x3FF), 1);
        return true;
    }
    return PostMessage(message->window, Msg::Char, static_cast<WParam>(ch & 0xFFFF), 1);
}

LResult DispatchToWindow(const Message* message) {
    // A message without a window reaches no procedure, so a loop must handle its own messages
    // before it dispatches.
    if (!message || !message->window || !IsWindow(message->window))
        return 0;
    const LResult result =
        SendMessage(message->window, message->message, message->wParam, message->lParam);
    // A window that leaves its paint message alone is painted no more until invalidated again.
    if (message->message == Msg::Paint)
        ValidateArea(message->window, nullptr);
    return result;
}

int ApplyAccelerators(WindowHandle, Haccel, const Message*) {
    return 0;
}

// Reports the modifiers of the input message last taken, not the keyboard at this moment, so a
// handler sees the state that belongs to its message. Other keys give 0.
int16_t GetKeyState(int virtualKey) {
    WindowSystem* system = System();
    if (!system)
        return 0;
    uint8_t mask = 0;
    if (virtualKey == static_cast<int>(VirtualKey::Shift))
        mask = ModShift;
    else if (virtualKey == static_cast<int>(VirtualKey::Control))
        mask = ModCtrl;
    else if (virtualKey == static_cast<int>(VirtualKey::Menu))
        mask = ModAlt;
    return (system->keyModifiers & mask) ? static_cast<int16_t>(0x8000) : 0;
}

// The pointer leads into the shared string, so copy the text before anything can change the
// clipboard.
const char16_t* GetClipboardText() {
    WindowSystem* system = System();
    return system ? system->clipboard.c_str() : u"";
}

void SetClipboardText(std::u16string_view text) {
    WindowSystem* system = System();
    if (!system)
        return;
    system->clipboard.assign(text);
    if (Frontend* frontend = system->GetFrontend())
        frontend->OfferClipboard(ToUtf8(text));
}

void SetDesktopTitle(std::u16string_view title) {
    WindowSystem* system = System();
    if (Frontend* frontend = system ? system->GetFrontend() : nullptr)
        frontend->SetTitle(ToUtf8(title));
}

} // namespace platform
