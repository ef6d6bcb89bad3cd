/*
 * Splits the command line at the first '#' into a help file name and an anchor, offers the file,
 * if found, to the desktop's viewer, and otherwise opens the help window inside the program.
 */
#include "platform/deviceshell/help_viewer.h"

#include "platform/deviceshell/help_window.h"
#include "platform/system/help_file.h"
#include "platform/system/process.h"
#include "platform/system/utf.h"

namespace platform {

bool StartHelpViewer(const char16_t* commandLine) {
    if (commandLine == nullptr || *commandLine == u'\0')
        return false;
    const std::string line = ToUtf8(commandLine);
    const size_t hash = line.find('#');
    const std::string name = line.substr(0, hash);
    const std::string anchor = hash == std::string::npos ? std::string() : line.substr(hash + 1);
    const std::string path = FindHelpFile(name);
    if (!path.empty()) {
        const std::string target = anchor.empty() ? path : FileAddress(path, anchor);
        if (StartDesktopViewer(ToUtf16(target).c_str()))
            return true;
    }
    // An empty path is passed on too: the window then shows a page that names the missing file.
    return OpenHelpWindow(path, name, ToUtf16(anchor)) != nullptr;
}

} // namespace platform
