#include "tools/vkc/package_export.h"

#include <libdeflate.h>
#include <sqlite3.h>
#include <zip.h>
#include <zlib.h>

#include <memory>

#include "platform/system/atomic_file.h"
#include "platform/system/heap.h"
#include "platform/system/utf.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/package_export_database.h"
#include "tools/vkc/package_export_notes.h"
#include "tools/vkc/package_export_sqlite.h"
#include "tools/vkc/package_output.h"
#include "tools/vkc/package_zip_writer.h"
#include "tools/vkc/sqlite_file_writer.h"
#include "tools/vkc/visible_text.h"

namespace {

constexpr std::string_view DatabaseName = "collection.anki2";
constexpr std::string_view MediaName = "media";
constexpr std::string_view NoMedia = "{}";

using SourceHolder = std::unique_ptr<zip_source_t, void (*)(zip_source_t*)>;

// The ZIP archive of the package, made in memory: the database deflated, the empty media map.
bool MakeArchive(std::string_view database, std::string& bytes, std::string& problem) {
    problem = "cannot make the package's ZIP archive";
    zip_error_t error;
    zip_error_init(&error);
    SourceHolder target(zip_source_buffer_create(nullptr, 0, 0, &error), &zip_source_free);
    zip_error_fini(&error);
    if (target == nullptr)
        return false;
    // Kept past zip_close, which writes the archive into it.
    zip_source_keep(target.get());
    zip_t* archive = zip_open_from_source(target.get(), ZIP_TRUNCATE, nullptr);
    if (archive == nullptr)
        return false;
    static constexpr char Media[] = "{}";
    zip_source_t* db = zip_source_buffer(archive, database.data(), database.size(), 0);
    zip_int64_t dbIndex = db != nullptr ? zip_file_add(archive, "collection.anki2", db, 0) : -1;
    if (dbIndex < 0 && db != nullptr)
        zip_source_free(db);
    zip_source_t* media = zip_source_buffer(archive, Media, 2, 0);
    zip_int64_t mediaIndex = media != nullptr ? zip_file_add(archive, "media", media, 0) : -1;
    if (mediaIndex < 0 && media != nullptr)
        zip_source_free(media);
    if (dbIndex < 0 || mediaIndex < 0 ||
        zip_set_file_compression(archive, zip_uint64_t(dbIndex), ZIP_CM_DEFLATE, 1) != 0) {
        zip_discard(archive);
        return false;
    }
    if (zip_close(archive) != 0) {
        problem += std::string(" (") + zip_error_strerror(zip_get_error(archive)) + ")";
        zip_discard(archive);
        return false;
    }
    zip_stat_t stat;
    zip_stat_init(&stat);
    if (zip_source_stat(target.get(), &stat) != 0 || (stat.valid & ZIP_STAT_SIZE) == 0 ||
        zip_source_open(target.get()) != 0)
        return false;
    bytes.resize(size_t(stat.size));
    zip_int64_t got = zip_source_read(target.get(), bytes.data(), stat.size);
    zip_source_close(target.get());
    if (got < 0 || zip_uint64_t(got) != stat.size)
        return false;
    problem.clear();
    return true;
}

// A database of at most this many bytes is deflated whole, in a few milliseconds: its pages are
// mostly empty room, and a package of a small course stays small.
constexpr uint64_t DeflatedDatabase = uint64_t(1) << 20;

// The package streamed: the database written page by page into output, both members stored.
// Its start (the database's local header and first page) is written last. The pages of a small
// database are kept instead and the package made whole at the end, the database deflated.
ExportDatabase StreamPackage(ExportNotes& notes, const std::function<bool()>& read,
                             PackageOutput& output, std::string& problem) {
    problem = "cannot be written";
    ZipStoredEntry database{DatabaseName, 0, 0, 0};
    ZipStamp stamp = ZipStampNow();
    std::string start;
    AppendZipLocalHeader(database, stamp, start);
    start.resize(start.size() + ExportPageSize, '\0');
    std::string kept; // the pages of a database that may yet be small
    bool streaming = false;
    uint32_t restCrc = 0;
    uint64_t restBytes = 0;
    bool written = true;
    auto stream = [&](std::string_view pages, const uint32_t* crc) {
        restCrc = crc != nullptr ? uint32_t(crc32_combine(restCrc, *crc, z_off_t(pages.size())))
                                 : uint32_t(libdeflate_crc32(restCrc, pages.data(), pages.size()));
        restBytes += pages.size();
        written = output.Append(pages);
        return written;
    };
    SqliteFileWriter writer(ExportPageSize, [&](std::string_view pages, const uint32_t* crc) {
        if (streaming)
            return stream(pages, crc);
        kept += pages;
        if (kept.size() <= DeflatedDatabase)
            return true;
        streaming = true;
        written = output.Append(start) && stream(kept, nullptr);
        kept = std::string();
        return written;
    });
    std::string_view firstPage;
    auto crc = [](std::string_view bytes) {
        return uint32_t(libdeflate_crc32(0, bytes.data(), bytes.size()));
    };
    ExportDatabase made = WriteExportDatabase(notes, read, writer, crc, firstPage);
    if (made != ExportDatabase::Written) {
        if (written)
            problem = "cannot make the package's database";
        return made;
    }
    if (!streaming) {
        std::string whole = std::string(firstPage) + kept, package;
        if (!MakeZipArchive({{DatabaseName, whole, true}, {MediaName, NoMedia, false}}, package)) {
            problem = "cannot make the package's ZIP archive";
            return ExportDatabase::Failed;
        }
        return output.Append(package) ? ExportDatabase::Written : ExportDatabase::Failed;
    }
    uint32_t firstCrc = uint32_t(libdeflate_crc32(0, firstPage.data(), firstPage.size()));
    database.crc = uint32_t(crc32_combine(firstCrc, restCrc, z_off_t(restBytes)));
    database.size = firstPage.size() + restBytes;
    ZipStoredEntry media{MediaName, uint32_t(libdeflate_crc32(0, NoMedia.data(), NoMedia.size())),
                         NoMedia.size(), output.Size()};
    std::string end;
    bool fits = AppendZipLocalHeader(media, stamp, end);
    end += NoMedia;
    fits = fits && AppendZipDirectory({database, media}, stamp, output.Size() + end.size(), end);
    start.clear();
    fits = fits && AppendZipLocalHeader(database, stamp, start);
    if (!fits) {
        problem = "cannot make the package's ZIP archive (larger than 4 GiB)";
        return ExportDatabase::Failed;
    }
    start += firstPage;
    return output.Append(end) && output.Replace(0, start) ? ExportDatabase::Written
                                                          : ExportDatabase::Failed;
}

bool WriteOut(const std::string& bytes, std::string_view output, OutBuffer& out,
              std::string& problem) {
    if (output.empty()) {
        out.Write(bytes);
        return true;
    }
    std::u16string path = platform::ToUtf16(output);
    platform::AtomicFile target;
    if (!target.Begin(path.c_str()) ||
        !platform::WriteFile(target.Handle(), bytes.data(), bytes.size()) || !target.Commit()) {
        problem = "cannot be written";
        return false;
    }
    return true;
}

} // namespace

int RunPackageExport(std::string_view file, std::string_view output, OutBuffer& out,
                     OutBuffer& err) {
    auto fail = [&](std::string_view name, std::string_view what, int status) {
        err.Write("vkc: ");
        WriteVisible(name, err);
        err.Write(": ");
        WriteVisible(what, err);
        err.Write("; nothing exported\n");
        return status;
    };
    platform::KeepFreedMemory(); // the notes' batches and pages come and go on several threads
    std::string reason;
    ExportNotes notes;
    ExportRecordSink sink(notes);
    LoadOutcome outcome = LoadOutcome::Loaded;
    auto read = [&] {
        outcome = LoadCourseRecords(sink, file, reason);
        return outcome == LoadOutcome::Loaded;
    };
    auto readFailed = [&] {
        return outcome != LoadOutcome::Loaded
                   ? fail(file, reason, outcome == LoadOutcome::Failed ? 1 : 2)
                   : 0;
    };
    std::string problem;
    {
        // The package is written as it is made, into the target's new content or into standard
        // output when that is a file; a package that cannot be made leaves nothing there.
        platform::AtomicFile target;
        std::u16string path = platform::ToUtf16(output);
        platform::FileHandle handle = platform::InvalidFile;
        int64_t start = 0;
        bool toStandardOutput = false;
        if (!output.empty()) {
            if (!target.Begin(path.c_str()))
                return fail(output, "cannot be written", 1);
            handle = target.Handle();
        } else if (out.Flush() && platform::WritePosition(platform::StandardOutputFile(), start)) {
            handle = platform::StandardOutputFile();
            toStandardOutput = true;
        }
        PackageOutput package(handle, start);
        ExportDatabase made = StreamPackage(notes, read, package, problem);
        if (made == ExportDatabase::Written) {
            if (!output.empty() && !target.Commit())
                return fail(output, "cannot be written", 1);
            if (package.InMemory())
                out.Write(package.Memory());
            return 0;
        }
        if (toStandardOutput)
            platform::TruncateFile(handle, start); // not a device's: nothing to take back there
        if (int status = readFailed())
            return status;
        if (made == ExportDatabase::Failed)
            return fail(output.empty() ? file : output, problem, 1);
    }
    // SQLite makes the database, in memory, and the package is made from it whole.
    SqliteBytes bytes(nullptr, &sqlite3_free);
    size_t size = 0;
    if (!MakeDatabaseWithSqlite(notes, read, bytes, size, problem)) {
        if (int status = readFailed())
            return status;
        return fail(file, problem, 1);
    }
    std::string_view database(reinterpret_cast<const char*>(bytes.get()), size);
    std::string package;
    // Made here in one step; libzip makes the archives too large for that (ZIP64).
    if (!MakeZipArchive({{DatabaseName, database, false}, {MediaName, NoMedia, false}}, package) &&
        !MakeArchive(database, package, problem))
        return fail(file, problem, 1);
    bytes.reset(); // the database's memory back before the package is written
    if (!WriteOut(package, output, out, problem))
        return fail(output.empty() ? file : output, problem, 1);
    return 0;
}
