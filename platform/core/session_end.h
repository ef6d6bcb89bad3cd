#pragma once
// Whether the session is being ended from outside (the terminal closed, or a termination
// signal came): every loop has been told to end, and the program should keep its work as its
// own Exit would, without asking anything.

namespace platform {

bool EndRequestedFromOutside();

} // namespace platform
