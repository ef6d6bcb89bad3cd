#include "tools/vkc/package_export.h"

#include <sqlite3.h>
#include <zip.h>

#include <ctime>
#include <memory>
#include <unordered_set>

#include "model/course.h"
#include "model/entry.h"
#include "model/lesson.h"
#include "platform/system/atomic_file.h"
#include "platform/system/utf.h"
#include "tools/vkc/batch_handoff.h"
#include "tools/vkc/course_file.h"
#include "tools/vkc/package_entries.h"
#include "tools/vkc/package_sha1.h"
#include "tools/vkc/package_text.h"
#include "tools/vkc/package_zip_writer.h"
#include "tools/vkc/visible_text.h"

namespace {

// The tables and indexes that readers of the oldest generation expect, column for column.
constexpr const char* Schema = R"(
CREATE TABLE col (id integer primary key, crt integer not null, mod integer not null,
    scm integer not null, ver integer not null, dty integer not null, usn integer not null,
    ls integer not null, conf text not null, models text not null, decks text not null,
    dconf text not null, tags text not null);
CREATE TABLE notes (id integer primary key, guid text not null, mid integer not null,
    mod integer not null, usn integer not null, tags text not null, flds text not null,
    sfld integer not null, csum integer not null, flags integer not null, data text not null);
CREATE TABLE cards (id integer primary key, nid integer not null, did integer not null,
    ord integer not null, mod integer not null, usn integer not null, type integer not null,
    queue integer not null, due integer not null, ivl integer not null, factor integer not null,
    reps integer not null, lapses integer not null, left integer not null, odue integer not null,
    odid integer not null, flags integer not null, data text not null);
CREATE TABLE revlog (id integer primary key, cid integer not null, usn integer not null,
    ease integer not null, ivl integer not null, lastIvl integer not null,
    factor integer not null, time integer not null, type integer not null);
CREATE TABLE graves (usn integer not null, oid integer not null, type integer not null);
)";

// Made once the rows are in: building an index whole is faster than keeping it up to date.
constexpr const char* Indexes = R"(
CREATE INDEX ix_notes_usn on notes (usn);
CREATE INDEX ix_cards_usn on cards (usn);
CREATE INDEX ix_revlog_usn on revlog (usn);
CREATE INDEX ix_cards_nid on cards (nid);
CREATE INDEX ix_cards_sched on cards (did, queue, due);
CREATE INDEX ix_revlog_cid on revlog (cid);
CREATE INDEX ix_notes_csum on notes (csum);
)";

constexpr std::string_view NoteCss =
    ".card { font-family: arial; font-size: 20px; text-align: center; color: black; "
    "background-color: white; }";

constexpr std::string_view DeckOptions =
    R"({"1": {"id": 1, "name": "Default", "mod": 0, "usn": 0, "maxTaken": 60, "autoplay": true, )"
    R"("timer": 0, "replayq": true, "dyn": false, "new": {"delays": [1, 10], "ints": [1, 4, 7], )"
    R"("initialFactor": 2500, "separate": true, "order": 1, "perDay": 20, "bury": true}, )"
    R"("rev": {"perDay": 200, "ease4": 1.3, "fuzz": 0.05, "minSpace": 1, "ivlFct": 1, )"
    R"("maxIvl": 36500, "bury": true, "hardFactor": 1.2}, "lapse": {"delays": [10], )"
    R"("mult": 0, "minInt": 1, "leechFails": 8, "leechAction": 0}}})";

void AppendJsonString(std::string& out, std::string_view text) {
    out.push_back('"');
    for (char c : text) {
        if (c == '"' || c == '\\') {
            out.push_back('\\');
            out.push_back(c);
        } else if (uint8_t(c) < 0x20) {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04x", unsigned(uint8_t(c)));
            out.append(escape);
        } else {
            out.push_back(c);
        }
    }
    out.push_back('"');
}

std::string DeckJson(int64_t id, std::string_view name, int64_t now) {
    std::string out = "{\"id\": " + std::to_string(id) + ", \"name\": ";
    AppendJsonString(out, name);
    out += ", \"mod\": " + std::to_string(now) +
           ", \"usn\": 0, \"lrnToday\": [0, 0], \"revToday\": [0, 0], \"newToday\": [0, 0], "
           "\"timeToday\": [0, 0], \"collapsed\": false, \"browserCollapsed\": false, "
           "\"desc\": \"\", \"dyn\": 0, \"conf\": 1, \"extendNew\": 10, \"extendRev\": 50}";
    return out;
}

std::string ModelJson(int64_t id, int64_t deck, int64_t now) {
    std::string out =
        "{\"" + std::to_string(id) + "\": {\"id\": " + std::to_string(id) + ", \"name\": ";
    AppendJsonString(out, ExportNoteTypeName);
    out += ", \"type\": 0, \"mod\": " + std::to_string(now) +
           ", \"usn\": 0, \"sortf\": 0, \"did\": " + std::to_string(deck) +
           ", \"tmpls\": [{\"name\": \"Card 1\", \"ord\": 0, \"qfmt\": \"{{Front}}\", "
           "\"afmt\": \"{{FrontSide}}\\n\\n<hr id=answer>\\n\\n{{Back}}\", \"did\": null, "
           "\"bqfmt\": \"\", \"bafmt\": \"\"}], \"flds\": [";
    const char* names[] = {"Front", "Back"};
    for (int i = 0; i < 2; ++i) {
        out += std::string(i > 0 ? ", " : "") + "{\"name\": \"" + names[i] +
               "\", \"ord\": " + std::to_string(i) +
               ", \"sticky\": false, \"rtl\": false, \"font\": \"Arial\", \"size\": 20, "
               "\"media\": []}";
    }
    out += "], \"css\": ";
    AppendJsonString(out, NoteCss);
    out += ", \"latexPre\": ";
    AppendJsonString(out, "\\documentclass[12pt]{article}\n\\special{papersize=3in,5in}\n"
                          "\\usepackage[utf8]{inputenc}\n\\usepackage{amssymb,amsmath}\n"
                          "\\pagestyle{empty}\n\\setlength{\\parindent}{0in}\n"
                          "\\begin{document}\n");
    out += ", \"latexPost\": \"\\\\end{document}\", \"tags\": [], \"vers\": [], "
           "\"req\": [[0, \"any\", [0]]]}}";
    return out;
}

// A note's guid: from its lesson and texts, so that exporting the course again gives the same
// notes the same guids (a reader then updates them instead of adding copies).
std::string Guid(std::string_view lesson, std::string_view a, std::string_view b,
                 std::unordered_set<uint64_t>& taken) {
    constexpr std::string_view Letters = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123"
                                         "456789!#$%&()*+,-./:;<=>?@[]^_`{|}~";
    uint64_t value = 0xCBF29CE484222325; // FNV-1a
    for (std::string_view part : {lesson, std::string_view("\x1F"), a, std::string_view("\x1F"), b})
        for (char c : part)
            value = (value ^ uint8_t(c)) * 0x100000001B3;
    while (!taken.insert(value).second)
        value = value * 0x100000001B3 + 1; // the same lesson and texts once more
    std::string guid;
    for (; value != 0; value /= Letters.size())
        guid.push_back(Letters[value % Letters.size()]);
    return guid;
}

// The checksum readers use to find duplicates: the first 32 bits of the SHA-1 of the first
// field's text.
int64_t FieldChecksum(std::string_view text) {
    std::string digest = Sha1(text);
    uint32_t value = 0;
    for (int i = 0; i < 4; ++i)
        value = value << 8 | uint8_t(digest[size_t(i)]);
    return value;
}

std::string U8(const char16_t* text) {
    return text != nullptr ? platform::ToUtf8(text) : std::string();
}

class Statement {
public:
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
        sqlite3_bind_text(statement_, column, text.data(), int(text.size()), SQLITE_STATIC);
    }
    void Bind(int column, std::string&& text) = delete;
    bool Run() {
        bool ok = sqlite3_step(statement_) == SQLITE_DONE;
        sqlite3_reset(statement_);
        return ok;
    }

private:
    sqlite3_stmt* statement_ = nullptr;
};

// The card state that stands for a score, and whether a tag must keep the score exactly.
struct CardState {
    int64_t type = 0, queue = 0, due = 0, interval = 0, factor = 0, reps = 0;
};
CardState StateFor(int32_t score, int64_t position) {
    if (score <= 0)
        return {0, 0, position, 0, 0, 0};
    int64_t days = score >= 100 ? MatureDays : 1;
    return {2, 2, days, days, 2500, 1};
}
bool StateKeepsScore(int32_t score) {
    return score == 0 || score == 50 || score == 100;
}

// A note and its card as the statements take them: the texts as places in the bytes of the
// batch, one after the other.
struct NoteRow {
    int64_t id, deck, checksum;
    CardState state;
    size_t guid, tags, flds, sort, end;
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

// A deck name as readers compare them: ASCII letters in either case are the same.
std::string FoldedName(std::string_view name) {
    std::string folded(name);
    for (char& c : folded)
        if (c >= 'A' && c <= 'Z')
            c = char(c + 32);
    return folded;
}

int64_t CountEntries(const Course& course) {
    int64_t count = 0;
    for (int32_t l = 0; l < course.lessons.size; ++l)
        if (const auto* lesson = static_cast<const Lesson*>(course.lessons.data[l]))
            count += lesson->entries.size;
    return count;
}

// The tables and their rows, in one transaction. Pages four times SQLite's usual size are fewer
// to fill and link (a tenth off a large export); SQLite reads a file of any page size.
bool FillDatabase(const Course& course, sqlite3* db) {
    if (sqlite3_exec(db, "PRAGMA page_size = 16384; PRAGMA journal_mode = OFF; BEGIN;", nullptr,
                     nullptr, nullptr) != SQLITE_OK ||
        sqlite3_exec(db, Schema, nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;

    int64_t now = int64_t(std::time(nullptr));
    int64_t dayStart = now - now % 86400;
    int64_t modelId = now * 1000;
    int64_t firstDeck = now * 1000 + 1;
    Statement note(db, "INSERT INTO notes VALUES (?, ?, ?, ?, 0, ?, ?, ?, ?, 0, '')");
    Statement card(db, "INSERT INTO cards VALUES (?, ?, ?, 0, ?, 0, ?, ?, ?, ?, ?, ?, 0, "
                       "0, 0, 0, 0, '')");
    if (!note.Ready() || !card.Ready())
        return false;
    std::string decks = "{";
    bool defaultTaken = false;
    std::unordered_set<uint64_t> guids;
    guids.reserve(size_t(CountEntries(course)));
    std::unordered_set<std::string> deckNames;
    int64_t noteId = now * 1000 + 1000000; // past the ids of the note type and the decks
    int64_t position = 0;
    std::string flds, plainA, plainB, sortText, tags, guid; // kept for their storage
    // The rows go into the database on a thread of their own while the next are made.
    bool insertFailed = false;
    BatchHandoff<Rows> handoff([&](const Rows& rows) {
        std::string_view bytes = rows.bytes;
        for (const NoteRow& row : rows.rows) {
            if (insertFailed)
                return;
            note.Bind(1, row.id);
            note.Bind(2, bytes.substr(row.guid, row.tags - row.guid));
            note.Bind(3, modelId);
            note.Bind(4, now);
            note.Bind(5, bytes.substr(row.tags, row.flds - row.tags));
            note.Bind(6, bytes.substr(row.flds, row.sort - row.flds));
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
    int64_t modelDeck = 1; // the note type's: the first lesson's, else the default deck
    for (int32_t l = 0; l < course.lessons.size; ++l) {
        const auto* lesson = static_cast<const Lesson*>(course.lessons.data[l]);
        if (lesson == nullptr)
            continue;
        // A deck's name is its place: levels split at "::", and no two decks share a name,
        // which readers compare without regard to case.
        std::string name = U8(lesson->name);
        for (int32_t n = l + 1; name.empty() || !deckNames.insert(FoldedName(name)).second; ++n)
            name = U8(lesson->name) + " (" + std::to_string(n) + ")";
        // The default deck, which every collection has, is the lesson of that name.
        int64_t deck = FoldedName(name) == "default" && !defaultTaken ? 1 : firstDeck + l;
        defaultTaken = defaultTaken || deck == 1;
        if (modelDeck == 1)
            modelDeck = deck;
        decks += std::string(decks.size() > 1 ? ", " : "") + "\"" + std::to_string(deck) +
                 "\": " + DeckJson(deck, name, now);
        for (int32_t e = 0; e < lesson->entries.size; ++e) {
            const Entry* entry = lesson->EntryAt(e);
            if (entry == nullptr)
                continue;
            std::u16string_view a = entry->textA != nullptr ? entry->textA : u"";
            std::u16string_view b = entry->textB != nullptr ? entry->textB : u"";
            // Each text made UTF-8 once: the fields, the sort text and the guid come from it.
            plainA = platform::ToUtf8(a);
            plainB = platform::ToUtf8(b);
            flds.clear();
            AppendExportField(plainA, flds);
            flds.push_back('\x1F');
            AppendExportField(plainB, flds);
            // Readers sort and find duplicates by the first field with its HTML taken out:
            // the <br> of a line break is gone there, and so is the field separator.
            sortText = plainA;
            std::erase_if(sortText, [](char c) { return c == '\n' || c == '\x1F'; });
            tags.clear();
            if (!StateKeepsScore(entry->score)) {
                tags.assign(" ").append(ScoreTag).append(std::to_string(entry->score));
                tags.push_back(' ');
            }
            ++noteId;
            guid = Guid(name, plainA, plainB, guids);
            Rows& rows = handoff.Filling();
            NoteRow row{noteId,
                        deck,
                        FieldChecksum(sortText),
                        StateFor(entry->score, ++position),
                        rows.bytes.size(),
                        0,
                        0,
                        0,
                        0};
            rows.bytes += guid;
            row.tags = rows.bytes.size();
            rows.bytes += tags;
            row.flds = rows.bytes.size();
            rows.bytes += flds;
            row.sort = rows.bytes.size();
            rows.bytes += sortText;
            row.end = rows.bytes.size();
            rows.rows.push_back(row);
            if (rows.rows.size() >= Rows::Most)
                handoff.Hand();
        }
    }
    handoff.Finish();
    if (insertFailed)
        return false;
    if (!defaultTaken) {
        decks +=
            std::string(decks.size() > 1 ? ", " : "") + "\"1\": " + DeckJson(1, "Default", now);
    }
    decks += "}";
    std::string conf = "{\"nextPos\": " + std::to_string(position + 1) +
                       ", \"estTimes\": true, \"activeDecks\": [1], \"sortType\": \"noteFld\", "
                       "\"timeLim\": 0, \"sortBackwards\": false, \"addToCur\": true, "
                       "\"curDeck\": 1, \"newBury\": true, \"newSpread\": 0, \"dueCounts\": "
                       "true, \"curModel\": \"" +
                       std::to_string(modelId) + "\", \"collapseTime\": 1200}";
    Statement col(db, "INSERT INTO col VALUES (1, ?, ?, ?, 11, 0, 0, 0, ?, ?, ?, ?, '{}')");
    if (!col.Ready())
        return false;
    col.Bind(1, dayStart);
    col.Bind(2, now * 1000);
    col.Bind(3, now * 1000);
    col.Bind(4, conf);
    std::string model = ModelJson(modelId, modelDeck, now);
    col.Bind(5, model);
    col.Bind(6, decks);
    col.Bind(7, DeckOptions);
    return col.Run() && sqlite3_exec(db, Indexes, nullptr, nullptr, nullptr) == SQLITE_OK &&
           sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
}

using DatabaseBytes = std::unique_ptr<unsigned char, void (*)(void*)>;

// The database is made in memory and comes out as the bytes of its file, in a block of SQLite's
// that the archive is made from.
bool MakeDatabase(const Course& course, DatabaseBytes& bytes, size_t& size, std::string& problem) {
    sqlite3* db = nullptr;
    bool ok = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX,
                              nullptr) == SQLITE_OK &&
              FillDatabase(course, db);
    if (!ok) {
        problem = std::string("cannot make the package's database (") +
                  (db != nullptr ? sqlite3_errmsg(db) : "out of memory") + ")";
    } else {
        sqlite3_int64 bytesSize = 0;
        bytes.reset(sqlite3_serialize(db, "main", &bytesSize, 0));
        size = bytes != nullptr ? size_t(bytesSize) : 0;
        if (bytes == nullptr)
            problem = "cannot make the package's database (out of memory)";
        ok = bytes != nullptr;
    }
    sqlite3_close(db);
    return ok;
}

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

int RunPackageExport(Course& course, std::string_view file, std::string_view output, OutBuffer& out,
                     OutBuffer& err) {
    auto fail = [&](std::string_view name, std::string_view what, int status) {
        err.Write("vkc: ");
        WriteVisible(name, err);
        err.Write(": ");
        WriteVisible(what, err);
        err.Write("; nothing exported\n");
        return status;
    };
    std::string reason;
    LoadOutcome outcome = LoadCourse(course, file, reason);
    if (outcome != LoadOutcome::Loaded)
        return fail(file, reason, outcome == LoadOutcome::Failed ? 1 : 2);
    std::string package, problem;
    DatabaseBytes bytes(nullptr, &sqlite3_free);
    size_t size = 0;
    if (!MakeDatabase(course, bytes, size, problem))
        return fail(file, problem, 1);
    std::string_view database(reinterpret_cast<const char*>(bytes.get()), size);
    // Made here in one step; libzip makes the archives too large for that (ZIP64).
    if (!MakeZipArchive({{"collection.anki2", database, true}, {"media", "{}", false}}, package) &&
        !MakeArchive(database, package, problem))
        return fail(file, problem, 1);
    bytes.reset(); // its memory back before the package is written
    if (!WriteOut(package, output, out, problem))
        return fail(output.empty() ? file : output, problem, 1);
    return 0;
}
