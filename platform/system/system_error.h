#pragma once
// Why a call to the system failed, in the system's own words, for messages that tell the user
// the reason ("Permission denied", "No space left on device").

#include <string>

namespace platform {

// Forgets the reason of an earlier failure, before the calls whose failure is to be told.
void ForgetSystemError();
// The reason of the last failure on this thread since ForgetSystemError; empty when none.
std::u16string SystemErrorText();

} // namespace platform
