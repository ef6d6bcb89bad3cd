/*
 * Builds the package's database in memory with SQLite and gives back its file image. The taker
 * given to the notes copies each one into a batch of rows, and the handoff's thread binds and
 * inserts the batches. Tables come first, then notes with their cards, the collection's row once
 * the notes are made, and last the indexes and the commit. The connection has no mutex, so from
 * the handoff's start to its Finish only the inserting thread may use it.
 */
#include "tools/vkc/package_export_sqlite.h"

#include <sqlite3.h>

#include <string_view>
#include <vector>

#include "tools/vkc/batch_handoff.h"
#include "tools/vkc/package_export_notes.h"
#include "tools/vkc/package_export_schema.h"

namespace {

class Statement {
public:
    // A failed prepare leaves the pointer null, so Ready() must be asked before anything is bound.
    Statement(sqlite3* db, const char* sql) {
        sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr);
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    bool Ready() const { return statement_ != nullptr; }
    void Bind(int column, int64_t value) { sqlite3_bind_int64(statement_, column, value); }
    // The text is not copied: it must stay until the statement has run, so no temporary.
    void Bind(int column, std::string_view text) {
        // A view whose data() is null would bind NULL, which a "not null" column refuses; an empty
        // piece of a batch's bytes still has a pointer and binds as empty text.
        sqlite3_bind_text(statement_, column, text.data(), int(text.size()), SQLITE_STATIC);
    }
    void Bind(int column, std::string&& text) = delete;
    bool Run() {
        bool ok = sqlite3_step(statement_) == SQLITE_DONE;
        // Makes the statement ready for the next row; the bindings survive it, so each row must
        // bind every parameter anew.
        sqlite3_reset(statement_);
        return ok;
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// A note and its card as the statements take them: the texts as places in the bytes of the
// batch, one after the other.
struct NoteRow {
    int64_t id, deck, checksum;
    ExportCardState state;
    // Offsets, since bytes may move as it grows; each text ends where the next starts. A guid of
    // 10 bytes, no tags, fields of 5 and a sort text of 3 give 0, 10, 10, 15 and 18.
    size_t guid, tags, fields, sort, end;
};
struct Rows {
    static constexpr size_t Most = 2048;
    std::string bytes;
    std::vector<NoteRow> rows;
    void Clear() {
        bytes.clear();
        rows.clear();
    }
    bool Empty() const { return rows.empty(); }
};

// The copy gives sqlite3_exec the closing NUL a view may lack.
bool Exec(sqlite3* db, std::string_view sql) {
    return sqlite3_exec(db, std::string(sql).c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

// The tables and their rows, in one transaction. Pages four times SQLite's usual size are fewer
// to fill and link; SQLite reads a file of any page size.
bool FillDatabase(ExportNotes& notes, const std::function<bool()>& read, sqlite3* db) {
    // The page size counts only while the database is still empty, so it comes before the tables.
    // Without a journal nothing can be rolled back: after a failure the whole database is thrown
    // away.
    if (!Exec(db, "PRAGMA page_size = 16384; PRAGMA journal_mode = OFF; BEGIN;"))
        return false;
    for (const ExportSchemaObject& table : ExportTables)
        if (!Exec(db, table.sql))
            return false;
    int64_t now = notes.Now();
    int64_t modelId = notes.ModelId();
    // Parameters are numbered without the constants between them, so parameter 5 is the sixth
    // column, tags. The tables must exist by now or the prepare fails.
    Statement note(db, "INSERT INTO notes VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, 0, '')");
    Statement card(db, "INSERT INTO cards VALUES (?, ?, ?, 0, ?, 0, ?, ?, ?, ?, ?, ?, 0, "
                       "0, 0, 0, 0, '')");
    if (!note.Ready() || !card.Ready())
        return false;
    // The rows go into the database on a thread of their own while the next are made.
    bool insertFailed = false;
    BatchHandoff<Rows> handoff([&](const Rows& rows) {
        std::string_view bytes = rows.bytes;
        for (const NoteRow& row : rows.rows) {
            // After a failure the remaining rows, and those of later batches, are passed over.
            if (insertFailed)
                return;
            note.Bind(1, row.id);
            note.Bind(2, bytes.substr(row.guid, row.tags - row.guid));
            note.Bind(3, modelId);
            note.Bind(4, now);
            note.Bind(5, bytes.substr(row.tags, row.fields - row.tags));
            note.Bind(6, bytes.substr(row.fields, row.sort - row.fields));
            note.Bind(7, bytes.substr(row.sort, row.end - row.sort));
            note.Bind(8, row.checksum);
            card.Bind(1, row.id);
            card.Bind(2, row.id);
            card.Bind(3, row.deck);
            card.Bind(4, now);
            card.Bind(5, row.state.type);
            card.Bind(6, row.state.queue);
            card.Bind(7, row.state.due);
            card.Bind(8, row.state.interval);
            card.Bind(9, row.state.factor);
            card.Bind(10, row.state.reps);
            insertFailed = !note.Run() || !card.Run();
        }
    });
    // The note's texts hold only during this call, so they are copied. With no shape or seal
    // given, notes come one by one.
    notes.Restart([&](const ExportNote& made, std::string_view) {
        Rows& rows = handoff.Filling();
        NoteRow row{made.id, made.deck, made.checksum, made.state, rows.bytes.size(), 0, 0, 0, 0};
        rows.bytes += made.guid;
        row.tags = rows.bytes.size();
        rows.bytes += made.tags;
        row.fields = rows.bytes.size();
        rows.bytes += made.fields;
        row.sort = rows.bytes.size();
        rows.bytes += made.sortText;
        row.end = rows.bytes.size();
        rows.rows.push_back(row);
        if (rows.rows.size() >= Rows::Most)
            handoff.Hand();
        return true;
    });
    bool readOk = read();
    // Finish stands first so that it runs even when the read failed; notes still being made would
    // otherwise reach a taker whose locals are gone.
    readOk = notes.Finish() && readOk;
    // Only after this may insertFailed be read and the connection used here again.
    handoff.Finish();
    if (insertFailed || !readOk)
        return false;
    ExportCollection collection = notes.Collection();
    // The collection is a named local because its texts are bound without a copy and must outlast
    // Run().
    Statement col(db, "INSERT INTO col VALUES (1, ?, ?, ?, 11, 0, 0, 0, ?, ?, ?, ?, '{}')");
    if (!col.Ready())
        return false;
    col.Bind(1, collection.created);
    col.Bind(2, collection.modified);
    col.Bind(3, collection.modified);
    col.Bind(4, collection.conf);
    col.Bind(5, collection.models);
    col.Bind(6, collection.decks);
    col.Bind(7, collection.deckOptions);
    if (!col.Run())
        return false;
    for (const ExportSchemaObject& index : ExportIndexes)
        if (!Exec(db, index.sql))
            return false;
    return Exec(db, "COMMIT;");
}

} // namespace

bool MakeDatabaseWithSqlite(ExportNotes& notes, const std::function<bool()>& read,
                            SqliteBytes& bytes, size_t& size, std::string& problem) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                              nullptr) == SQLITE_OK &&
              FillDatabase(notes, read, db);
    if (!ok) {
        problem = std::string("cannot make the package's database (") +
                  (db != nullptr ? sqlite3_errmsg(db) : "out of memory") + ")";
    } else {
        sqlite3_int64 bytesSize = 0;
        // The image is a copy from SQLite's allocator and outlives the connection. reset keeps the
        // deleter the caller chose, which must therefore be sqlite3_free.
        bytes.reset(sqlite3_serialize(db, "main", &bytesSize, 0));
        size = bytes != nullptr ? size_t(bytesSize) : 0;
        if (bytes == nullptr)
            problem = "cannot make the package's database (out of memory)";
        ok = bytes != nullptr;
    }
    // Needed after a failed open too, which can still leave a handle. The statements are finalized
    // by now, as FillDatabase has returned; a live one would make the close fail.
    sqlite3_close(db);
    return ok;
}
