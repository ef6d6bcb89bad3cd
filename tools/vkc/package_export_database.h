#pragma once
// An exported package's database written page by page (see sqlite_file_writer.h): the notes and
// cards tables in the order of their ids, the collection's row, and the seven indexes, each
// sorted once and written whole.

#include <cstdint>
#include <functional>
#include <string_view>

class ExportNotes;
class SqliteFileWriter;

// The database's pages: four times SQLite's usual size, fewer to fill and link. SQLite reads a
// file of any page size.
constexpr uint32_t ExportPageSize = 16384;

enum class ExportDatabase {
    Written,
    Declined, // holds something the writer does not write, which SQLite does
    Failed,   // read or the writer failed
};

// The database of the notes that read gives notes, through the writer (of ExportPageSize pages):
// its pages from the second on as they are made, the first in firstPage (the writer's bytes). The
// pages of the notes are made on the threads that make the notes, and checked there with check when
// it is given (the writer hands the checks on with them).
ExportDatabase WriteExportDatabase(ExportNotes& notes, const std::function<bool()>& read,
                                   SqliteFileWriter& writer,
                                   const std::function<uint32_t(std::string_view)>& check,
                                   std::string_view& firstPage);
