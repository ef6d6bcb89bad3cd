/*
 * Runs the program once on a front end its caller has prepared and turns the outcome into an exit
 * status. The lock folder is checked before anything else, and the front end is closed before the
 * program's reported lines are printed. What the program did is learnt through callbacks and
 * through front.opened().
 */
#include "platform/entry/frontend_run.h"

#include "platform/device/device.h"
#include "platform/frontends/end_requests.h"
#include "platform/frontends/input_text.h"
#include "platform/render/hidden_chars.h"
#include "platform/system/exit_report.h"
#include "platform/system/runtime_folder.h"
#include "platform/system/utf.h"

#include <cstdio>
#include <string>

namespace platform {

namespace {

// A reported line as it may reach a terminal: controls and format characters (from a file
// name, say) become the replacement character.
std::string Printable(std::string_view line) {
    std::string shown;
    while (!line.empty()) {
        char32_t ch = 0xFFFD;
        size_t used = DecodeUtf8(line, ch);
        // Nothing could be decoded, so the whole remainder becomes one replacement character;
        // using up the rest also guarantees that the loop ends.
        if (used == 0) {
            used = line.size();
            ch = 0xFFFD;
        }
        AppendUtf8(shown, IsControlOrInvalid(ch) ? char32_t{0xFFFD} : ch);
        line.remove_prefix(used);
    }
    return shown;
}

} // namespace

int RunOnFrontend(const RunFrontend& front, ProgramRun run) {
    std::string folder;
    if (!FindRuntimeFolder(folder)) {
        std::fprintf(stderr, "varnok: no private folder for the lock that keeps a second copy "
                             "from running (the runtime folder and the home folder cannot be "
                             "used)\n");
        return 2;
    }

    bool handedOver = false;
    int status = 2;
    {
        // The inner block destroys the Device, which was given the front end's pointer, before
        // front.close() can take that front end away.
        Device windows(front.frontend);
        run.watch = front.watch;
        run.broughtForward = front.broughtForward;
        run.askedRunningCopy = [&handedOver] { handedOver = true; };
        status = RunProgram(windows, run);
    }
    if (!front.opened()) {
        if (handedOver) {
            std::fprintf(stderr, "Varnok is already running for this user\n");
            return 1;
        }
        if (const std::string error = front.error(); !error.empty()) {
            std::fprintf(stderr, "varnok: %s\n", error.c_str());
            return 2;
        }
    }
    front.close(); // the terminal as it was, before anything is said on it
    for (const std::string& line : TakeExitReport())
        std::fprintf(stderr, "varnok: %s\n", Printable(line).c_str());
    // Only a zero status gives way to a recorded signal; other statuses are returned as they are.
    if (status == 0)
        EndRequests::EndBySignal(EndRequests::Signal());
    return status;
}

} // namespace platform
