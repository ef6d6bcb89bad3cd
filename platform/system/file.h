#pragma once
// File services: create or replace, open, read, write, move the position, flush to storage,
// close, remove, and reading a whole file. Paths are UTF-16 and reach the system as UTF-8.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

using FileHandle = intptr_t;
constexpr FileHandle InvalidFile = -1;

// Creates the file for writing, replacing (emptying) an existing one.
FileHandle CreateFileForWriting(const char16_t* path);
// Opens an existing file for reading.
FileHandle OpenFileForReading(const char16_t* path);
// Reads up to bytes; done receives the number delivered, 0 at the end of the file.
bool ReadFile(FileHandle file, void* buffer, size_t bytes, size_t* done);
// Reads up to bytes from offset on, without moving the position (threads may read one file
// side by side); done receives the number delivered, fewer than asked only at the end.
bool ReadFileAt(FileHandle file, int64_t offset, void* buffer, size_t bytes, size_t* done);
// The size of the open file now.
bool FileSize(FileHandle file, int64_t* size);
// Writes every byte; false when the system refuses any of them (for instance on full storage).
bool WriteFile(FileHandle file, const void* buffer, size_t bytes);
// Writes every byte at offset, leaving the position where it was.
bool WriteFileAt(FileHandle file, int64_t offset, const void* buffer, size_t bytes);
// The position the next write goes to; false when writes cannot be put at places of their own
// (a pipe, a terminal, a file opened for appending).
bool WritePosition(FileHandle file, int64_t& position);
// Cuts the file to size bytes and puts the position there.
bool TruncateFile(FileHandle file, int64_t size);
// The process's standard output, which stays open.
FileHandle StandardOutputFile();
// Moves the position by distance bytes from the current position.
bool SeekFile(FileHandle file, int64_t distance);
// Waits until what was written is on the storage.
bool SyncFile(FileHandle file);
// Moves the position back to the start of the file.
bool RewindFile(FileHandle file);
bool CloseFile(FileHandle file);
bool RemoveFile(const char16_t* path);
// Whether anything has the name, a symbolic link included (also one that leads nowhere).
bool FileExists(const char16_t* path);
// The whole file's bytes; false when it cannot be opened or read.
bool ReadWholeFile(const char16_t* path, std::vector<uint8_t>& bytes);

} // namespace platform
