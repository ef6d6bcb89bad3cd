#pragma once
// An exported package's database made by SQLite itself: the way for what the page writer
// declines (a sort text SQLite would take for a number other than a plain integer, say).

#include <functional>
#include <memory>
#include <string>

class ExportNotes;

using SqliteBytes = std::unique_ptr<unsigned char, void (*)(void*)>;

// The bytes of the database file of the notes that read gives notes, or false with the problem.
bool MakeDatabaseWithSqlite(ExportNotes& notes, const std::function<bool()>& read,
                            SqliteBytes& bytes, size_t& size, std::string& problem);
