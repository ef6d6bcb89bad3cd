#pragma once
// Injected failures of the file services, so that tests reach the paths that full storage,
// a lost device or a refused rename would take.

#include <cerrno>

namespace platform {

// Allocate: claiming room ahead (a fault there is a file system that cannot).
enum class FileOperation { Create, Open, Read, Write, Sync, Rename, Allocate, Count };

// The countdown-th call (1 = the next one) of the operation fails, with systemError as the
// system's reason; 0 clears it.
void InjectFileFault(FileOperation operation, int countdown, int systemError = EIO);
// The process is killed (SIGKILL) at the countdown-th call of the operation, before it is done.
void InjectFileKill(FileOperation operation, int countdown);
void ClearFileFaults();
// Called by the file services before each operation: true when this call is to fail.
bool FileFaultDue(FileOperation operation);

} // namespace platform
