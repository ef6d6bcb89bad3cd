#include "platform/frontends/terminal/terminal_type.h"

#include <unistd.h>

#ifndef NCURSES_WIDECHAR
#define NCURSES_WIDECHAR 1
#endif
#include <curses.h>
#include <term.h>

namespace platform {

namespace {

// The name as it may be shown: a TERM value is the user's, and may hold anything.
std::string Printable(const std::string& text) {
    std::string shown;
    for (char c : text)
        shown.push_back(c >= 0x20 && c < 0x7F ? c : '?');
    return shown;
}

bool HasString(const char* name) {
    const char* value = tigetstr(name);
    return value != nullptr && value != reinterpret_cast<const char*>(-1) && *value != '\0';
}

} // namespace

TerminalTypeFit CheckTerminalType(const std::string& term) {
    if (term.empty())
        return TerminalTypeFit::Unknown;
    TERMINAL* before = cur_term;
    int status = 0;
    // Status 1: the description exists but the library refuses it (a printing terminal); 0:
    // none, or a generic type that says nothing usable.
    if (setupterm(term.c_str(), STDOUT_FILENO, &status) != OK)
        return status == 1 ? TerminalTypeFit::TooSimple : TerminalTypeFit::Unknown;
    const bool hardCopy = tigetflag("hc") > 0 || tigetflag("gn") > 0;
    const bool usable = !hardCopy && HasString("cup") && HasString("clear");
    TERMINAL* loaded = set_curterm(before);
    if (loaded != before)
        del_curterm(loaded);
    return usable ? TerminalTypeFit::Usable : TerminalTypeFit::TooSimple;
}

std::string TerminalTypeRefusal(const std::string& term, TerminalTypeFit fit) {
    switch (fit) {
    case TerminalTypeFit::Usable:
        return {};
    case TerminalTypeFit::Unknown:
        return "cannot use the terminal type \"" + Printable(term) + "\"";
    case TerminalTypeFit::TooSimple:
        break;
    }
    return "the terminal type \"" + Printable(term) +
           "\" cannot show Varnok: it cannot place the cursor or clear the screen";
}

} // namespace platform
