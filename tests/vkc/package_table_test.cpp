// The scan of a table straight from an SQLite file's pages against SQLite's own reading of the
// same rows: page sizes, reserved bytes, trees of several levels, values in overflow pages,
// integers of every width; and damaged files, which must end the scan instead of misreading.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <string>
#include <vector>

#include "tools/vkc/package_table.h"

namespace {

struct Row {
    int64_t rowid = 0;
    int64_t number = 0;
    std::string text;
    bool textIsNull = false;
    bool operator==(const Row&) const = default;
};

// A database file of rows (rowid, number, text), with pages of pageSize and reserved bytes.
std::string MakeFile(int pageSize, int reserved, const std::vector<Row>& rows) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    std::string setup = "PRAGMA page_size = " + std::to_string(pageSize) + ";";
    sqlite3_exec(db, setup.c_str(), nullptr, nullptr, nullptr);
    if (reserved > 0) {
        // Reserved bytes are set by a file control before the first page is written.
        int bytes = reserved;
        sqlite3_file_control(db, "main", SQLITE_FCNTL_RESERVE_BYTES, &bytes);
    }
    sqlite3_exec(db,
                 "CREATE TABLE t (id integer primary key, skipped text, number integer, "
                 "text text); BEGIN;",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* insert = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?, 'x', ?, ?)", -1, &insert, nullptr);
    for (const Row& row : rows) {
        sqlite3_bind_int64(insert, 1, row.rowid);
        sqlite3_bind_int64(insert, 2, row.number);
        if (row.textIsNull)
            sqlite3_bind_null(insert, 3);
        else
            sqlite3_bind_text(insert, 3, row.text.data(), int(row.text.size()), SQLITE_STATIC);
        sqlite3_step(insert);
        sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
    std::string file(reinterpret_cast<const char*>(data), size_t(size));
    sqlite3_free(data);
    sqlite3_close(db);
    return file;
}

uint32_t RootOf(const std::string& file) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    std::string copy = file;
    sqlite3_deserialize(db, "main", reinterpret_cast<unsigned char*>(copy.data()),
                        sqlite3_int64(copy.size()), sqlite3_int64(copy.size()),
                        SQLITE_DESERIALIZE_READONLY);
    sqlite3_stmt* query = nullptr;
    sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_master WHERE name = 't'", -1, &query,
                       nullptr);
    uint32_t root = sqlite3_step(query) == SQLITE_ROW ? uint32_t(sqlite3_column_int(query, 0)) : 0;
    sqlite3_finalize(query);
    sqlite3_close(db);
    return root;
}

// The rows as the scan reads them (columns: rowid, number, text); false when it gave up.
bool ScanRows(const std::string& file, std::vector<Row>& rows) {
    TableScan scan;
    if (!scan.Open(file, uint64_t(1) << 30))
        return false;
    return scan.Scan(RootOf(file), {-1, 2, 3}, [&](int64_t rowid, const auto& v) {
        EXPECT_EQ(v[0].integer, rowid);
        rows.push_back({rowid, v[1].integer, std::string(v[2].bytes), false});
        return v[1].isInteger && !v[2].isInteger;
    });
}

std::vector<Row> SampleRows(int count, size_t longText) {
    std::vector<Row> rows;
    // Integers of every stored width, both signs, and the two stored without bytes.
    const int64_t numbers[] = {0,           1,         -1,           127,       -128,
                               32767,       -40000,    8388607,      -8388608,  2147483647,
                               -2147483648, 1LL << 40, -(1LL << 47), INT64_MAX, INT64_MIN};
    for (int i = 0; i < count; ++i) {
        Row row;
        row.rowid = int64_t(i) * 7 + 3;
        row.number = numbers[size_t(i) % std::size(numbers)];
        row.text = "Wort " + std::to_string(i) + " слово";
        if (i % 50 == 7)
            row.text.assign(longText + size_t(i), char('a' + i % 26)); // overflow pages
        row.textIsNull = i % 97 == 5;
        if (row.textIsNull)
            row.text.clear();
        rows.push_back(row);
    }
    return rows;
}

} // namespace

TEST(PackageTable, ReadsWhatSqliteWrote) {
    struct Case {
        int pageSize, reserved, rows;
        size_t longText;
    };
    const Case cases[] = {
        {512, 0, 2000, 3000},                             // a deep tree, long overflow chains
        {1024, 32, 700, 5000},                            // reserved bytes at the end of each page
        {4096, 0, 5000, 20000},                           // what most writers use
        {16384, 0, 3000, 70000}, {65536, 0, 200, 200000}, // the page size stored as 1
        {4096, 0, 1, 10},                                 // one row, the root a leaf
        {4096, 0, 0, 10},                                 // no rows at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("page size " + std::to_string(c.pageSize) + ", rows " +
                     std::to_string(c.rows));
        std::vector<Row> rows = SampleRows(c.rows, c.longText);
        std::string file = MakeFile(c.pageSize, c.reserved, rows);
        std::vector<Row> read;
        ASSERT_TRUE(ScanRows(file, read));
        // NULL reads as no bytes, as the empty text does.
        for (Row& row : rows)
            row.textIsNull = false;
        EXPECT_EQ(read, rows);
    }
}

TEST(PackageTable, DamagedFilesEndTheScan) {
    std::vector<Row> rows = SampleRows(3000, 9000);
    std::string sound = MakeFile(1024, 0, rows);
    uint32_t root = RootOf(sound);
    auto at = [&](uint32_t page) { return size_t(page - 1) * 1024; };
    struct Damage {
        const char* what;
        void (*apply)(std::string& file, size_t rootAt);
    };
    const Damage damages[] = {
        {"the root made no table page", [](std::string& f, size_t r) { f[r] = 0x0A; }},
        {"a child pointing past the file",
         [](std::string& f, size_t r) {
             // The right-most child of the interior root.
             f[r + 8] = char(0x7F), f[r + 9] = f[r + 10] = f[r + 11] = char(0xFF);
         }},
        {"a child pointing at the root again",
         [](std::string& f, size_t r) {
             uint32_t page = uint32_t(r / 1024 + 1);
             f[r + 8] = char(page >> 24), f[r + 9] = char(page >> 16);
             f[r + 10] = char(page >> 8), f[r + 11] = char(page);
         }},
        {"more cells than the page holds",
         [](std::string& f, size_t r) { f[r + 3] = char(0x7F), f[r + 4] = char(0xFF); }},
        {"the file cut short", [](std::string& f, size_t) { f.resize(f.size() / 2); }},
    };
    for (const Damage& damage : damages) {
        SCOPED_TRACE(damage.what);
        std::string file = sound;
        damage.apply(file, at(root));
        std::vector<Row> read;
        EXPECT_FALSE(ScanRows(file, read));
    }
    // Bytes all over the file changed, one place at a time: whatever the scan makes of it, it
    // ends, and never reads outside the file (the sanitizers watch).
    for (size_t offset = 1024; offset + 1 < sound.size(); offset += 1021) {
        std::string file = sound;
        file[offset] = char(file[offset] ^ 0xA5);
        file[offset + 1] = char(file[offset + 1] ^ 0x5A);
        std::vector<Row> read;
        ScanRows(file, read);
    }
}

TEST(PackageTable, OnlyUtf8FilesAreRead) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    sqlite3_exec(db,
                 "PRAGMA encoding = 'UTF-16le'; CREATE TABLE t (a text); INSERT INTO t VALUES "
                 "('x');",
                 nullptr, nullptr, nullptr);
    sqlite3_int64 size = 0;
    unsigned char* data = sqlite3_serialize(db, "main", &size, 0);
    std::string file(reinterpret_cast<const char*>(data), size_t(size));
    sqlite3_free(data);
    sqlite3_close(db);
    TableScan scan;
    EXPECT_FALSE(scan.Open(file, 1000));
    EXPECT_FALSE(scan.Open("SQLite format 3", 1000));
}
