#pragma once
// The help viewer role: shows the program's help file, named with an optional "#anchor", in the
// desktop's viewer when there is one (platform/system/process.h says when), otherwise in the
// help window inside the program (platform/deviceshell/help_window.h). The file is looked for
// beside the executable and in the installed layout (platform/system/help_file.h).

namespace platform {

// True when a viewer or the help window shows the page.
bool StartHelpViewer(const char16_t* commandLine);

} // namespace platform
