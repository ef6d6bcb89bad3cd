/*
 * Turns a collection of plain structs into the bytes of a deck package, and reads such bytes back.
 * On the way out, rows go into an SQLite file at a temporary path, the closed file is read into a
 * string, and that string, zstd-compressed for the newest generation, becomes a member of a ZIP
 * archive. Both database layouts share the code that opens and closes the file and the code that
 * writes notes and cards; they differ in how types and decks are stored. The readers put the given
 * bytes back into a temporary file, so that SQLite or libzip can open them. No state outlives a
 * call.
 */
#include "tests/vkc/package_fixture.h"

#include <gtest/gtest.h>
#include <sqlite3.h>
#include <zip.h>
#include <zstd.h>

#include <strings.h>

#include <algorithm>

#include "tests/vkc/run_tool.h"

namespace {

// Quotes text as a JSON string: a"b becomes "a\"b". Control characters other than the newline pass
// through raw, which JSON forbids, so fixture texts must not hold them.
std::string Json(const std::string& text) {
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        // The newline is replaced, not prefixed, so the loop must go on before the raw character
        // is added.
        if (c == '\n') {
            out += "\\n";
            continue;
        }
        out += c;
    }
    return out + "\"";
}

// Runs one or more statements and stops at the first that fails. The failure is recorded without
// ending the test, so callers carry on and still close their database.
void Exec(sqlite3* db, const std::string& sql) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        ADD_FAILURE() << (message != nullptr ? message : "?") << " in " << sql;
        sqlite3_free(message);
    }
}

// Runs sql with the texts bound in order.
void Insert(sqlite3* db, const std::string& sql, const std::vector<std::string>& texts) {
    sqlite3_stmt* statement = nullptr;
    sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
    // Parameters count from 1. Binding with an explicit length keeps 0x1F, zero bytes and protobuf
    // settings whole. An empty string still has a non-null data pointer, so it goes in as an empty
    // value and not as NULL, which the NOT NULL columns would refuse.
    for (size_t i = 0; i < texts.size(); ++i)
        sqlite3_bind_blob(statement, int(i + 1), texts[i].data(), int(texts[i].size()),
                          SQLITE_TRANSIENT);
    // A failed prepare leaves the statement null, and stepping that returns an error code, so the
    // one check below covers both calls.
    int code = sqlite3_step(statement);
    sqlite3_finalize(statement);
    if (code != SQLITE_DONE)
        ADD_FAILURE() << "insert failed: " << sql;
}

// SQLite passes texts with lengths and no terminator, so the comparison stops at the shorter
// length. With equal beginnings the shorter text sorts first: "ab" against "ABC" compares two
// characters as equal and gives 2 - 3 = -1.
int Unicase(void*, int n1, const void* s1, int n2, const void* s2) {
    int n = std::min(n1, n2);
    int c = strncasecmp(static_cast<const char*>(s1), static_cast<const char*>(s2), size_t(n));
    return c != 0 ? c : n1 - n2;
}

// Puts 0x1F between fields, none before the first or after the last. Fields are not escaped, so
// one that holds 0x1F would read back as two.
std::string Joined(const std::vector<std::string>& fields) {
    std::string out;
    for (size_t i = 0; i < fields.size(); ++i)
        out += (i > 0 ? "\x1F" : "") + fields[i];
    return out;
}

// Writes the tables that both layouts have in common. It creates them itself, so it can run only
// once per database; revlog and graves stay empty.
void NotesAndCards(sqlite3* db, const FixtureCollection& c) {
    Exec(db, "CREATE TABLE notes (id integer primary key, guid text not null, mid integer not "
             "null, mod integer not null, usn integer not null, tags text not null, flds text "
             "not null, sfld integer not null, csum integer not null, flags integer not null, "
             "data text not null)");
    Exec(db, "CREATE TABLE cards (id integer primary key, nid integer not null, did integer not "
             "null, ord integer not null, mod integer not null, usn integer not null, type "
             "integer not null, queue integer not null, due integer not null, ivl integer not "
             "null, factor integer not null, reps integer not null, lapses integer not null, "
             "left integer not null, odue integer not null, odid integer not null, flags "
             "integer not null, data text not null)");
    Exec(db, "CREATE TABLE revlog (id integer primary key, cid integer, usn integer, ease "
             "integer, ivl integer, lastIvl integer, factor integer, time integer, type integer)");
    Exec(db, "CREATE TABLE graves (usn integer, oid integer, type integer)");
    for (const FixtureNote& n : c.notes) {
        // The sort field goes in as the first field; numeric ones become integers, as real
        // files show.
        Insert(db,
               "INSERT INTO notes VALUES (" + std::to_string(n.id) + ", 'g" + std::to_string(n.id) +
                   "', " + std::to_string(n.type) + ", 0, 0, ?, ?, ?, 0, 0, '')",
               {n.tags, Joined(n.fields), n.fields.empty() ? "" : n.fields[0]});
    }
    // Raised before use, so cards are numbered 1001, 1002 and on in the order given, independent
    // of note ids.
    int64_t id = 1000;
    for (const FixtureCard& k : c.cards) {
        // The card's type fills both the type and the queue column, so a review card has 2 in
        // each.
        Exec(db, "INSERT INTO cards VALUES (" + std::to_string(++id) + ", " +
                     std::to_string(k.note) + ", " + std::to_string(k.deck) + ", " +
                     std::to_string(k.ord) + ", 0, 0, " + std::to_string(k.type) + ", " +
                     std::to_string(k.type) + ", 0, " + std::to_string(k.interval) +
                     ", 2500, 0, 0, 0, 0, " + std::to_string(k.homeDeck) + ", 0, '')");
    }
}

// Encodes seven bits per byte, lowest group first, with the high bit set on each byte that has
// another after it. 300 gives 0xAC (0x80 | 0x2C), then 300 >> 7 = 2 as the last byte. Zero still
// gives one byte.
std::string Varint(uint64_t value) {
    std::string out;
    while (value >= 0x80) {
        out.push_back(char(0x80 | (value & 0x7F)));
        value >>= 7;
    }
    out.push_back(char(value));
    return out;
}

// Tag with wire type 2, then the length, then the bytes; field 3 has the tag 3 << 3 | 2 = 0x1A. A
// nested message is written the same way, with its encoded bytes as the value.
std::string ProtoBytesField(uint32_t field, const std::string& bytes) {
    return Varint(field << 3 | 2) + Varint(bytes.size()) + bytes;
}

// Wire type 0 adds nothing to the tag: field 1 with value 1 gives the bytes 08 01.
std::string ProtoVarintField(uint32_t field, uint64_t value) {
    return Varint(field << 3) + Varint(value);
}

// Makes a database at a temporary path with fill, and returns its bytes.
template <typename Fill>
std::string Database(Fill fill, bool wal) {
    TempFolder folder;
    std::string path = folder.File("collection");
    sqlite3* db = nullptr;
    sqlite3_open(path.c_str(), &db);
    // Must come before fill: the newer tables name this collation, and SQLite refuses to create
    // them while it is unknown. It belongs to this connection and is not saved in the file.
    sqlite3_create_collation(db, "unicase", SQLITE_UTF8, nullptr, Unicase);
    fill(db);
    if (wal)
        Exec(db, "PRAGMA journal_mode = WAL");
    // Closing the last connection moves what the write-ahead log holds into the main file. Read
    // earlier, the file could lack rows.
    sqlite3_close(db);
    return ReadBytes(path);
}

} // namespace

// Types and decks become two JSON objects keyed by id, both in the single row of col.
std::string OlderDatabase(const FixtureCollection& c) {
    return Database(
        [&](sqlite3* db) {
            Exec(db, "CREATE TABLE col (id integer primary key, crt integer not null, mod "
                     "integer not null, scm integer not null, ver integer not null, dty integer "
                     "not null, usn integer not null, ls integer not null, conf text not null, "
                     "models text not null, decks text not null, dconf text not null, tags text "
                     "not null)");
            std::string models = "{";
            for (const FixtureType& t : c.types) {
                // Before the first type the text is just the opening brace, so a longer one needs
                // a comma.
                if (models.size() > 1)
                    models += ", ";
                // The id inside is a string here, as some writers do it.
                models += "\"" + std::to_string(t.id) + "\": {\"id\": \"" + std::to_string(t.id) +
                          "\", \"name\": " + Json(t.name) + ", \"type\": " + (t.cloze ? "1" : "0") +
                          ", \"flds\": [";
                for (size_t i = 0; i < t.fields.size(); ++i) {
                    models += std::string(i > 0 ? ", " : "") + "{\"name\": " + Json(t.fields[i]) +
                              ", \"ord\": " + std::to_string(i) + "}";
                }
                models += "], \"tmpls\": [";
                // Positions count from 0 but names from 1: the template at ord 0 is "Card 1". The
                // newer layout names them alike.
                for (size_t i = 0; i < t.templates.size(); ++i) {
                    models += std::string(i > 0 ? ", " : "") + "{\"name\": \"Card " +
                              std::to_string(i + 1) + "\", \"ord\": " + std::to_string(i) +
                              ", \"qfmt\": " + Json(t.templates[i].first) +
                              ", \"afmt\": " + Json(t.templates[i].second) + "}";
                }
                models += "], \"css\": \".card {}\"}";
            }
            models += "}";
            std::string decks = "{";
            for (const FixtureDeck& d : c.decks) {
                if (decks.size() > 1)
                    decks += ", ";
                // Unlike in the types above, the id inside is a number here. The name keeps its
                // "::" between levels.
                decks += "\"" + std::to_string(d.id) + "\": {\"id\": " + std::to_string(d.id) +
                         ", \"name\": " + Json(d.name) + ", \"dyn\": " + (d.filtered ? "1" : "0") +
                         "}";
            }
            decks += "}";
            Insert(db, "INSERT INTO col VALUES (1, 0, 0, 0, 11, 0, 0, 0, '{}', ?, ?, '{}', '{}')",
                   {models, decks});
            NotesAndCards(db, c);
        },
        false);
}

// Types, fields, templates and decks get a table each, and the JSON columns of col stay empty. The
// file is left in WAL mode, unlike the older one.
std::string NewerDatabase(const FixtureCollection& c) {
    return Database(
        [&](sqlite3* db) {
            Exec(db, "CREATE TABLE col (id integer primary key, crt integer not null, mod "
                     "integer not null, scm integer not null, ver integer not null, dty integer "
                     "not null, usn integer not null, ls integer not null, conf text not null, "
                     "models text not null, decks text not null, dconf text not null, tags text "
                     "not null)");
            Exec(db, "INSERT INTO col VALUES (1, 0, 0, 0, 18, 0, 0, 0, '', '', '', '', '')");
            Exec(db, "CREATE TABLE notetypes (id integer primary key, name text not null collate "
                     "unicase, mtime_secs integer not null, usn integer not null, config blob not "
                     "null)");
            Exec(db, "CREATE TABLE fields (ntid integer not null, ord integer not null, name "
                     "text not null collate unicase, config blob not null, primary key (ntid, "
                     "ord)) without rowid");
            Exec(db, "CREATE TABLE templates (ntid integer not null, ord integer not null, name "
                     "text not null collate unicase, mtime_secs integer not null, usn integer not "
                     "null, config blob not null, primary key (ntid, ord)) without rowid");
            Exec(db, "CREATE TABLE decks (id integer primary key not null, name text not null "
                     "collate unicase, mtime_secs integer not null, usn integer not null, common "
                     "blob not null, kind blob not null)");
            for (const FixtureType& t : c.types) {
                // Field 1 is written just for a cloze type; a protobuf reader takes a missing
                // number as 0.
                std::string config = (t.cloze ? ProtoVarintField(1, 1) : std::string()) +
                                     ProtoBytesField(3, ".card {}");
                Insert(db,
                       "INSERT INTO notetypes VALUES (" + std::to_string(t.id) + ", ?, 0, 0, ?)",
                       {t.name, config});
                for (size_t i = 0; i < t.fields.size(); ++i) {
                    Insert(db,
                           "INSERT INTO fields VALUES (" + std::to_string(t.id) + ", " +
                               std::to_string(i) + ", ?, ?)",
                           {t.fields[i], ProtoBytesField(3, "Arial")});
                }
                for (size_t i = 0; i < t.templates.size(); ++i) {
                    Insert(db,
                           "INSERT INTO templates VALUES (" + std::to_string(t.id) + ", " +
                               std::to_string(i) + ", ?, 0, 0, ?)",
                           {"Card " + std::to_string(i + 1),
                            ProtoBytesField(1, t.templates[i].first) +
                                ProtoBytesField(2, t.templates[i].second)});
                }
            }
            // Rows of a stock type the package left out of notetypes.
            Exec(db, "INSERT INTO fields VALUES (99, 0, 'Orphan', x'')");
            // No type in the collection may have the id 99, or its rows would clash with these on
            // the primary key.
            Exec(db, "INSERT INTO templates VALUES (99, 0, 'Orphan', 0, 0, x'')");
            for (const FixtureDeck& d : c.decks) {
                // Levels are kept apart by 0x1F in this layout.
                std::string name;
                for (size_t i = 0; i < d.name.size(); ++i) {
                    // At the last character compare sees one character, so it cannot match or run
                    // past the end. The extra step skips the second colon: "A::B" becomes A, 0x1F,
                    // B.
                    if (d.name.compare(i, 2, "::") == 0) {
                        name += '\x1F';
                        ++i;
                    } else {
                        name += d.name[i];
                    }
                }
                // The outer field number tells the kinds apart: 2 for a filtered deck, 1 for a
                // regular one, whose bytes are 0A 02 08 01.
                std::string kind = d.filtered ? ProtoBytesField(2, ProtoBytesField(1, "deck:x"))
                                              : ProtoBytesField(1, ProtoVarintField(1, 1));
                Insert(db,
                       "INSERT INTO decks VALUES (" + std::to_string(d.id) + ", ?, 0, 0, x'', ?)",
                       {name, kind});
            }
            NotesAndCards(db, c);
        },
        true);
}

std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& members,
                       bool deflate) {
    TempFolder folder;
    std::string path = folder.File("archive.zip");
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    for (const auto& [name, bytes] : members) {
        // The source refers to the caller's bytes without copying or freeing them. They are read
        // when the archive is closed, so members must stay unchanged until then.
        zip_source_t* source = zip_source_buffer(archive, bytes.data(), bytes.size(), 0);
        zip_int64_t index = zip_file_add(archive, name.c_str(), source, ZIP_FL_ENC_UTF_8);
        zip_set_file_compression(archive, zip_uint64_t(index),
                                 deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0);
    }
    // The archive is written to disk here, so it can be read back only afterwards.
    zip_close(archive);
    return ReadBytes(path);
}

std::string ZstdFrame(const std::string& bytes) {
    ZSTD_CCtx* context = ZSTD_createCCtx();
    // Without the declared size, a reader has to find the length by decompressing.
    ZSTD_CCtx_setParameter(context, ZSTD_c_contentSizeFlag, 0);
    std::string out(ZSTD_compressBound(bytes.size()) + 64, '\0');
    size_t size = ZSTD_compress2(context, out.data(), out.size(), bytes.data(), bytes.size());
    ZSTD_freeCCtx(context);
    // The buffer was sized for the worst case and is cut to what was written. An error gives an
    // empty string, while empty input still gives a frame with a header.
    out.resize(ZSTD_isError(size) ? 0 : size);
    return out;
}

std::string Package(const FixtureCollection& collection, Generation generation) {
    // The old database beside a newer one holds one note that asks the user to upgrade.
    FixtureCollection notice;
    notice.types = {{1, "Basic", false, {"Front", "Back"}, {{"{{Front}}", "{{Back}}"}}}};
    notice.decks = {{1, "Default"}};
    notice.notes = {{1, 1, {"Please update to the latest version to import this deck.", ""}}};
    notice.cards = {{1, 1}};
    switch (generation) {
    case Generation::Oldest:
        return ZipArchive({{"collection.anki2", OlderDatabase(collection)}, {"media", "{}"}});
    case Generation::Plain21:
        // These are the bytes that ProtoVarintField(1, 2) gives; the generation below has 3 as the
        // value.
        return ZipArchive({{"meta", std::string("\x08\x02", 2)},
                           {"collection.anki21", OlderDatabase(collection)},
                           {"collection.anki2", OlderDatabase(notice)},
                           {"media", "{}"}});
    case Generation::Zstd21b:
        // Members are stored, not deflated, since the collection and the media map are already
        // compressed.
        return ZipArchive({{"meta", std::string("\x08\x03", 2)},
                           {"collection.anki21b", ZstdFrame(NewerDatabase(collection))},
                           {"collection.anki2", OlderDatabase(notice)},
                           {"media", ZstdFrame("")}},
                          false);
    }
    return {};
}

// Works on a copy, so the given bytes stay as they were. A failing statement is reported by Exec,
// and the file is returned as it then stands.
std::string ChangedDatabase(const std::string& database, const std::string& sql) {
    TempFolder folder;
    std::string path = folder.File("change");
    WriteBytes(path, database);
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
        Exec(db, sql);
    sqlite3_close(db);
    return ReadBytes(path);
}

// A NULL column reads as empty text, so 1 and NULL give "1|", the same as 1 and ''. A query that
// cannot be prepared gives no rows and no test failure. The unicase collation is not registered
// here, so queries cannot sort or compare by columns that use it.
std::vector<std::string> QueryRows(const std::string& database, const std::string& sql) {
    TempFolder folder;
    std::string path = folder.File("read");
    WriteBytes(path, database);
    sqlite3* db = nullptr;
    std::vector<std::string> rows;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) == SQLITE_OK) {
            while (sqlite3_step(statement) == SQLITE_ROW) {
                std::string row;
                for (int i = 0; i < sqlite3_column_count(statement); ++i) {
                    // The pointer lasts only until the next step, so the text is copied into the
                    // row at once. Numbers arrive converted to text.
                    const auto* text = sqlite3_column_text(statement, i);
                    row += std::string(i > 0 ? "|" : "") +
                           (text != nullptr ? reinterpret_cast<const char*>(text) : "");
                }
                rows.push_back(row);
            }
        }
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return rows;
}

std::vector<std::pair<std::string, std::string>> ZipMembers(const std::string& bytes) {
    TempFolder folder;
    std::string path = folder.File("read.zip");
    WriteBytes(path, bytes);
    std::vector<std::pair<std::string, std::string>> members;
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (archive == nullptr)
        return members;
    for (zip_int64_t i = 0; i < zip_get_num_entries(archive, 0); ++i) {
        zip_stat_t stat;
        zip_stat_index(archive, zip_uint64_t(i), 0, &stat);
        // Sized by the uncompressed length from the directory, so one read can take the whole
        // member.
        std::string content(stat.size, '\0');
        zip_file_t* file = zip_fopen_index(archive, zip_uint64_t(i), 0);
        zip_fread(file, content.data(), content.size());
        zip_fclose(file);
        members.emplace_back(stat.name, content);
    }
    // Closes without writing anything. Names belong to the archive, which is why they were copied
    // into the members first.
    zip_discard(archive);
    return members;
}
