#include "tools/vkc/package_collection.h"

#include <sqlite3.h>

#include <algorithm>
#include <climits>
#include <cstring>
#include <deque>
#include <map>
#include <memory>
#include <span>

#include "platform/system/heap.h"
#include "tools/vkc/package_json.h"
#include "tools/vkc/package_protobuf.h"
#include "tools/vkc/package_table.h"

namespace {

constexpr int MaxValueBytes = 64 << 20; // said in Failure()

// Names in the newer layout are declared with this collation; queries that compare them need
// it registered. It folds ASCII case only, which is all a reader here relies on.
int CompareUnicase(void*, int lengthA, const void* a, int lengthB, const void* b) {
    const auto* x = static_cast<const unsigned char*>(a);
    const auto* y = static_cast<const unsigned char*>(b);
    int n = std::min(lengthA, lengthB);
    for (int i = 0; i < n; ++i) {
        int cx = x[i] >= 'A' && x[i] <= 'Z' ? x[i] + 32 : x[i];
        int cy = y[i] >= 'A' && y[i] <= 'Z' ? y[i] + 32 : y[i];
        if (cx != cy)
            return cx < cy ? -1 : 1;
    }
    return lengthA == lengthB ? 0 : lengthA < lengthB ? -1 : 1;
}

class Statement {
public:
    Statement(sqlite3* db, const char* sql) {
        if (sqlite3_prepare_v2(db, sql, -1, &statement_, nullptr) != SQLITE_OK)
            statement_ = nullptr;
    }
    ~Statement() { sqlite3_finalize(statement_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ready() const { return statement_ != nullptr; }
    // True on a row; false at the end, or on an error (then Failed()).
    bool Step() {
        int code = sqlite3_step(statement_);
        failed_ = code != SQLITE_ROW && code != SQLITE_DONE;
        return code == SQLITE_ROW;
    }
    bool Failed() const { return failed_; }
    sqlite3_stmt* Handle() const { return statement_; }
    int64_t Int(int column) const { return sqlite3_column_int64(statement_, column); }
    std::string_view Text(int column) const {
        const auto* text = sqlite3_column_blob(statement_, column);
        int size = sqlite3_column_bytes(statement_, column);
        return text != nullptr ? std::string_view(static_cast<const char*>(text), size_t(size))
                               : std::string_view();
    }

private:
    sqlite3_stmt* statement_ = nullptr;
    bool failed_ = false;
};

} // namespace

PackageCollection::~PackageCollection() {
    if (db_ != nullptr)
        sqlite3_close(db_);
}

std::string PackageCollection::Failure() const {
    if (sqlite3_errcode(db_) == SQLITE_TOOBIG)
        return "its collection database holds a value over 64 MiB, far more than any entry "
               "holds; the package is refused";
    return std::string("its collection database is damaged (") + sqlite3_errmsg(db_) + ")";
}

bool PackageCollection::Open(char* data, size_t size, std::string& problem) {
    // A copy in memory, never a file: nothing is written beside the learner's files, and no
    // temporary file can be left behind. The newest packages' databases are marked for WAL
    // mode, which a database in memory cannot be; there is no log to read anyway.
    if (size > 19 && data[18] == 2 && data[19] == 2)
        data[18] = data[19] = 1;
    if (sqlite3_open_v2(":memory:", &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) !=
            SQLITE_OK ||
        sqlite3_deserialize(db_, "main", reinterpret_cast<unsigned char*>(data),
                            sqlite3_int64(size), sqlite3_int64(size),
                            SQLITE_DESERIALIZE_READONLY) != SQLITE_OK) {
        problem = db_ != nullptr ? Failure() : "its collection database cannot be opened";
        return false;
    }
    database_ = std::string_view(data, size);
    // Pages read in place from the copy instead of copied into SQLite's page cache.
    std::string mapped = "PRAGMA mmap_size = " + std::to_string(size);
    sqlite3_exec(db_, mapped.c_str(), nullptr, nullptr, nullptr);
    sqlite3_create_collation(db_, "unicase", SQLITE_UTF8, nullptr, CompareUnicase);
    // Only tables are read, never views, and no value is made larger than a card may show:
    // a database written to harm could otherwise make a query run without end or fill memory.
    sqlite3_limit(db_, SQLITE_LIMIT_LENGTH, MaxValueBytes);
    Statement tables(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                          "('col', 'notes', 'cards')");
    if (!tables.Ready() || !tables.Step()) {
        problem = Failure();
        return false;
    }
    if (tables.Int(0) != 3) {
        problem = "its collection database lacks the tables of a deck package (col, notes, cards)";
        return false;
    }
    Statement probe(db_, "SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name IN "
                         "('notetypes', 'fields', 'templates', 'decks')");
    if (!probe.Ready() || !probe.Step()) {
        problem = Failure();
        return false;
    }
    return probe.Int(0) == 4 ? ReadNewerLayout(problem) : ReadOlderLayout(problem);
}

bool PackageCollection::ReadOlderLayout(std::string& problem) {
    Statement col(db_, "SELECT models, decks FROM col");
    if (!col.Ready() || !col.Step()) {
        problem = col.Ready() && !col.Failed() ? "its collection database has no collection row"
                                               : Failure();
        return false;
    }
    JsonValue models, decks;
    if (!ParseJson(col.Text(0), models) || !ParseJson(col.Text(1), decks) ||
        models.kind != JsonValue::Kind::Object || decks.kind != JsonValue::Kind::Object) {
        problem = "its collection's note types or decks are damaged";
        return false;
    }
    for (const auto& [key, model] : models.members) {
        PackageNoteType type;
        const JsonValue* name = model.Get("name");
        type.name = name != nullptr ? std::string(name->String()) : key;
        const JsonValue* kind = model.Get("type");
        type.cloze = kind != nullptr && kind->Int() == 1;
        std::map<int64_t, std::string> fields;
        if (const JsonValue* list = model.Get("flds")) {
            int64_t next = 0;
            for (const JsonValue& field : list->items) {
                const JsonValue* ord = field.Get("ord");
                const JsonValue* fieldName = field.Get("name");
                fields[ord != nullptr ? ord->Int(next) : next] =
                    fieldName != nullptr ? fieldName->String() : "";
                ++next;
            }
        }
        for (auto& [ord, fieldName] : fields)
            type.fields.push_back(std::move(fieldName));
        std::map<int64_t, PackageTemplate> templates;
        if (const JsonValue* list = model.Get("tmpls")) {
            int64_t next = 0;
            for (const JsonValue& tmpl : list->items) {
                const JsonValue* ord = tmpl.Get("ord");
                PackageTemplate& t = templates[ord != nullptr ? ord->Int(next) : next];
                if (const JsonValue* v = tmpl.Get("name"))
                    t.name = v->String();
                if (const JsonValue* v = tmpl.Get("qfmt"))
                    t.question = v->String();
                if (const JsonValue* v = tmpl.Get("afmt"))
                    t.answer = v->String();
                ++next;
            }
        }
        for (auto& [ord, t] : templates)
            type.templates.push_back(std::move(t));
        // The key is the id; the value's own "id" is a string in some files, a number in others.
        const JsonValue keyValue{JsonValue::Kind::String, false, key, {}, {}};
        noteTypes_[keyValue.Int(-1)] = std::move(type);
    }
    for (const auto& [key, deck] : decks.members) {
        const JsonValue* name = deck.Get("name");
        const JsonValue* id = deck.Get("id");
        const JsonValue keyValue{JsonValue::Kind::String, false, key, {}, {}};
        int64_t deckId = id != nullptr ? id->Int(keyValue.Int(-1)) : keyValue.Int(-1);
        decks_[deckId] = name != nullptr ? std::string(name->String()) : "";
    }
    return true;
}

bool PackageCollection::ReadNewerLayout(std::string& problem) {
    Statement types(db_, "SELECT id, name, config FROM notetypes");
    Statement fields(db_, "SELECT ntid, ord, name FROM fields ORDER BY ntid, ord");
    Statement templates(db_, "SELECT ntid, ord, name, config FROM templates ORDER BY ntid, ord");
    Statement decks(db_, "SELECT id, name FROM decks");
    if (!types.Ready() || !fields.Ready() || !templates.Ready() || !decks.Ready()) {
        problem = Failure();
        return false;
    }
    while (types.Step()) {
        PackageNoteType& type = noteTypes_[types.Int(0)];
        type.name = types.Text(1);
        uint64_t kind = 0;
        type.cloze = ProtoVarint(types.Text(2), 1, kind) && kind == 1;
    }
    // Field and template rows of note types the package left out are no concern.
    while (fields.Step()) {
        auto type = noteTypes_.find(fields.Int(0));
        if (type != noteTypes_.end())
            type->second.fields.emplace_back(fields.Text(2));
    }
    while (templates.Step()) {
        auto type = noteTypes_.find(templates.Int(0));
        if (type == noteTypes_.end())
            continue;
        PackageTemplate t;
        t.name = templates.Text(2);
        std::string_view text;
        if (ProtoBytes(templates.Text(3), 1, text))
            t.question = text;
        if (ProtoBytes(templates.Text(3), 2, text))
            t.answer = text;
        type->second.templates.push_back(std::move(t));
    }
    while (decks.Step()) {
        // Levels are kept apart by 0x1F here, by "::" in the older layout.
        std::string name(decks.Text(1));
        std::string joined;
        for (char c : name)
            if (c == '\x1F')
                joined += "::";
            else
                joined.push_back(c);
        decks_[decks.Int(0)] = std::move(joined);
    }
    if (types.Failed() || fields.Failed() || templates.Failed() || decks.Failed()) {
        problem = Failure();
        return false;
    }
    return true;
}

std::string_view PackageCollection::DeckName(int64_t deck) const {
    auto found = decks_.find(deck);
    return found != decks_.end() ? std::string_view(found->second) : std::string_view();
}

namespace {

// The cards in the order of their note, then ord: sorted here, which is faster than the
// database sorting rows that no index orders.
struct CardRow {
    int64_t note, id;
    PackageCard card;
};

CardRow MakeCardRow(int64_t note, int64_t deck, int64_t homeDeck, int64_t ord, int64_t type,
                    int64_t interval, int64_t id) {
    CardRow row{note, id, {}};
    row.card.deck = homeDeck != 0 ? homeDeck : deck;
    row.card.ord = int32_t(std::clamp<int64_t>(ord, INT32_MIN, INT32_MAX));
    row.card.type = int32_t(std::clamp<int64_t>(type, INT32_MIN, INT32_MAX));
    row.card.interval = int32_t(std::clamp<int64_t>(interval, -1000000000, 1000000000));
    return row;
}

void SortCards(std::span<CardRow> rows) {
    std::sort(
        rows.begin(), rows.end(),
        [](const CardRow& x, const CardRow& y) {
            return x.note != y.note           ? x.note < y.note
                   : x.card.ord != y.card.ord ? x.card.ord < y.card.ord
                                              : x.id < y.id;
        });
}

// Hands each note its cards; the notes come in ascending id.
class NoteCards {
public:
    explicit NoteCards(std::span<const CardRow> rows) : rows_(rows) {}
    const std::vector<PackageCard>& Of(int64_t id) {
        cards_.clear();
        // Cards of notes that do not exist are passed over.
        while (next_ < rows_.size() && rows_[next_].note < id)
            ++next_;
        for (; next_ < rows_.size() && rows_[next_].note == id; ++next_)
            cards_.push_back(rows_[next_].card);
        return cards_;
    }

private:
    std::span<const CardRow> rows_;
    std::vector<PackageCard> cards_;
    size_t next_ = 0;
};

struct NoteRow {
    int64_t id, type;
    std::string_view tags, fields;
};

// Rows kept in fresh pages from the system, room for at most a given number: the pages are
// huge ones and only those written to are ever touched, so a generous room costs nothing.
template <typename Row>
class RowBlock {
public:
    explicit RowBlock(size_t room)
        : block_(room * sizeof(Row)), room_(block_.Size() / sizeof(Row)) {}
    bool Add(const Row& row) {
        if (size_ == room_)
            return false;
        std::memcpy(block_.Data() + size_++ * sizeof(Row), &row, sizeof(Row));
        return true;
    }
    Row* begin() { return reinterpret_cast<Row*>(block_.Data()); }
    Row* end() { return begin() + size_; }

private:
    platform::MappedBlock block_;
    size_t room_ = 0;
    size_t size_ = 0;
};

} // namespace

bool PackageCollection::FindTable(const char* name, const std::vector<std::string>& wanted,
                                  uint32_t& root, std::vector<int>& columns) {
    Statement table(db_, "SELECT rootpage, sql FROM sqlite_master WHERE type = 'table' AND "
                         "name = ?1");
    if (!table.Ready())
        return false;
    sqlite3_bind_text(table.Handle(), 1, name, -1, SQLITE_STATIC);
    if (!table.Step())
        return false;
    std::string sql(table.Text(1));
    for (char& c : sql)
        c = c >= 'A' && c <= 'Z' ? char(c + 32) : c;
    int64_t page = table.Int(0);
    // A table without rowids, or whose id is no alias of the rowid, is left to SQLite.
    if (page <= 0 || page > UINT32_MAX || sql.find("without") != std::string::npos ||
        sql.find(" desc") != std::string::npos)
        return false;
    root = uint32_t(page);
    // Columns made when read are not stored in the rows: a table with any is left to SQLite.
    std::string pragma = std::string("PRAGMA table_xinfo(") + name + ")";
    Statement info(db_, pragma.c_str());
    if (!info.Ready())
        return false;
    columns.assign(wanted.size(), -2);
    int keys = 0;
    while (info.Step()) {
        std::string type(info.Text(2));
        for (char& c : type)
            c = c >= 'a' && c <= 'z' ? char(c - 32) : c;
        if (info.Int(6) != 0)
            return false;
        bool key = info.Int(5) != 0;
        keys += key ? 1 : 0;
        for (size_t i = 0; i < wanted.size(); ++i)
            if (info.Text(1) == wanted[i])
                columns[i] = key && type == "INTEGER" ? -1 : int(info.Int(0));
    }
    if (info.Failed() || keys > 1)
        return false;
    return std::find(columns.begin(), columns.end(), -2) == columns.end();
}

// The notes and cards read straight from the pages; false, having called visit for none, when
// the file holds anything this read does not know.
bool PackageCollection::ScanNotes(const std::function<void(const PackageNote&)>& visit) {
    uint32_t notesRoot = 0, cardsRoot = 0;
    std::vector<int> noteColumns, cardColumns;
    TableScan scan;
    if (!FindTable("notes", {"id", "mid", "tags", "flds"}, notesRoot, noteColumns) ||
        !FindTable("cards", {"nid", "did", "odid", "ord", "type", "ivl", "id"}, cardsRoot,
                   cardColumns) ||
        noteColumns[0] != -1 || !scan.Open(database_, MaxValueBytes))
        return false;
    // Room for more rows than the file could hold (a row takes more than 16 bytes of it).
    size_t most = database_.size() / 16;
    RowBlock<CardRow> rows(most);
    bool cardsRead = scan.Scan(cardsRoot, cardColumns, [&](int64_t, const auto& v) {
        for (const TableValue& value : v)
            if (!value.isInteger)
                return false; // SQLite would make a number of it, or 0 of NULL
        return rows.Add(MakeCardRow(v[0].integer, v[1].integer, v[2].integer, v[3].integer,
                                    v[4].integer, v[5].integer, v[6].integer));
    });
    if (!cardsRead)
        return false;
    RowBlock<NoteRow> notes(most);
    std::deque<std::string> spilled; // the texts of notes that go on in overflow pages
    bool notesRead = scan.Scan(notesRoot, noteColumns, [&](int64_t id, const auto& v) {
        if (!v[1].isInteger || v[2].isInteger || v[3].isInteger)
            return false; // SQLite would make texts of numbers and numbers of texts
        NoteRow row{id, v[1].integer, v[2].bytes, v[3].bytes};
        if (scan.Spilled(row.tags))
            row.tags = spilled.emplace_back(row.tags);
        if (scan.Spilled(row.fields))
            row.fields = spilled.emplace_back(row.fields);
        return notes.Add(row);
    });
    if (!notesRead)
        return false;
    SortCards({rows.begin(), rows.end()});
    NoteCards cards({rows.begin(), rows.end()});
    for (const NoteRow& note : notes)
        visit(PackageNote{note.id, note.type, note.tags, note.fields, cards.Of(note.id)});
    return true;
}

bool PackageCollection::ForEachNote(const std::function<void(const PackageNote&)>& visit,
                                    std::string& problem) {
    if (ScanNotes(visit))
        return true;
    Statement notes(db_, "SELECT id, mid, tags, flds FROM notes ORDER BY id");
    Statement cards(db_, "SELECT nid, did, odid, ord, type, ivl, id FROM cards");
    if (!notes.Ready() || !cards.Ready()) {
        problem = Failure();
        return false;
    }
    std::vector<CardRow> rows;
    while (cards.Step()) {
        rows.push_back(MakeCardRow(cards.Int(0), cards.Int(1), cards.Int(2), cards.Int(3),
                                   cards.Int(4), cards.Int(5), cards.Int(6)));
    }
    if (cards.Failed()) {
        problem = Failure();
        return false;
    }
    SortCards(rows);
    NoteCards noteCards(rows);
    while (notes.Step()) {
        int64_t id = notes.Int(0);
        visit(PackageNote{id, notes.Int(1), notes.Text(2), notes.Text(3), noteCards.Of(id)});
    }
    if (notes.Failed()) {
        problem = Failure();
        return false;
    }
    return true;
}
