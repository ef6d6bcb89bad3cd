#pragma once
// Named mutexes as a marker between processes of the same user: a lock file in the user's
// private runtime folder. Nothing ever waits on one.

namespace platform {

class NamedMutex;
using MutexHandle = NamedMutex*;

// Creates the mutex of that name or opens the one that exists. A handle comes back with the
// last error 0 when this call took the name, 183 when another holder has it (another process of
// this user, or an earlier handle of this process), 5 when the name's lock exists but may not
// be opened. Null comes back when no lock can be made at all (no trusted runtime folder, or the
// file system refuses). A null or empty name gives a mutex that no other call shares.
// The handle stays valid until CloseNamedMutex or the end of the process, which releases it.
MutexHandle CreateNamedMutex(const char16_t* name);

// Releases the name (when this handle holds it) and forgets the handle. False for a handle
// that is not open.
bool CloseNamedMutex(MutexHandle handle);

} // namespace platform
