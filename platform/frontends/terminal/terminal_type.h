#pragma once
// Whether a terminal type can show the program at all, decided from its description before
// anything is written to the terminal.

#include <string>

namespace platform {

enum class TerminalTypeFit {
    Usable,
    Unknown,   // no description of that name (or no name)
    TooSimple, // the description cannot place the cursor anywhere or clear the screen
};

// Loads the description of term (as the TERM variable names it) and looks at what it can do:
// a screen of windows needs cursor addressing and clearing; a generic or printing type has
// neither in a usable form. Writes nothing anywhere.
TerminalTypeFit CheckTerminalType(const std::string& term);

// The reason for the user, for a type that is not usable.
std::string TerminalTypeRefusal(const std::string& term, TerminalTypeFit fit);

} // namespace platform
