#pragma once
// Injected failures of the file services, so that tests reach the paths that full storage,
// a lost device or a refused rename would take.

#include <cerrno>

namespace platform {

enum class FileOperation { Create, Open, Read, Write, Sync, Rename, Count };

// The countdown-th call (1 = the next one) of the operation fails, with systemError as the
// system's reason; 0 clears it.
void InjectFileFault(FileOperation operation, int countdown, int systemError = EIO);
void ClearFileFaults();
// Called by the file services before each operation: true when this call is to fail.
bool FileFaultDue(FileOperation operation);

} // namespace platform
