// Database files written page by page, read back by SQLite itself: its integrity check (every
// page used once, keys in order across the levels, each index entry matching its row) and the
// rows and keys it returns, over page sizes, trees of one to three levels, rows in overflow
// pages, integers of every width and empty trees.

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <algorithm>
#include <string>
#include <vector>

#include "tools/vkc/sqlite_file_writer.h"

namespace {

struct Row {
    int64_t rowid = 0;
    int64_t number = 0;
    std::string text;
};

// Rows t(id integer primary key, number integer, text text) with an index on (number): the
// file the writer makes of them.
bool WriteFile(uint32_t pageSize, const std::vector<Row>& rows, std::string& file) {
    std::string rest;
    SqliteFileWriter writer(pageSize, [&](std::string_view pages, const uint32_t*) {
        rest += pages;
        return true;
    });
    SqliteRecord record;
    writer.BeginTable();
    for (const Row& row : rows) {
        record.Clear();
        record.Null(); // the rowid's own column
        record.Integer(row.number);
        record.Text(row.text);
        if (!writer.AddRow(row.rowid, record.Bytes()))
            return false;
    }
    uint32_t table = writer.EndTree();
    std::vector<std::pair<int64_t, int64_t>> keys;
    for (const Row& row : rows)
        keys.emplace_back(row.number, row.rowid);
    std::sort(keys.begin(), keys.end());
    writer.BeginIndex();
    for (auto [number, rowid] : keys)
        if (!writer.AddIntegerKey({number, rowid}))
            return false;
    uint32_t index = writer.EndTree();
    writer.BeginTable();
    uint32_t empty = writer.EndTree();
    if (table == 0 || index == 0 || empty == 0)
        return false;
    writer.AddSchema("table", "t", "t", table,
                     "CREATE TABLE t (id integer primary key, number integer, text text)");
    writer.AddSchema("index", "t_number", "t", index, "CREATE INDEX t_number on t (number)");
    writer.AddSchema("table", "e", "e", empty, "CREATE TABLE e (x integer not null)");
    std::string_view first;
    if (!writer.Finish(first) || writer.PageCount() != 1 + rest.size() / pageSize)
        return false;
    file = std::string(first) + rest;
    return true;
}

std::string IntegrityAndRows(const std::string& file, std::vector<Row>& rows,
                             std::vector<int64_t>& byIndex) {
    sqlite3* db = nullptr;
    sqlite3_open(":memory:", &db);
    auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(file.size()));
    std::copy(file.begin(), file.end(), copy);
    std::string result = "cannot open";
    if (sqlite3_deserialize(db, "main", copy, sqlite3_int64(file.size()),
                            sqlite3_int64(file.size()),
                            SQLITE_DESERIALIZE_FREEONCLOSE) == SQLITE_OK) {
        sqlite3_stmt* statement = nullptr;
        sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr);
        result.clear();
        while (sqlite3_step(statement) == SQLITE_ROW)
            result += reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
        sqlite3_finalize(statement);
        sqlite3_prepare_v2(db, "SELECT id, number, text FROM t ORDER BY id", -1, &statement,
                           nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW) {
            rows.push_back(
                {sqlite3_column_int64(statement, 0), sqlite3_column_int64(statement, 1),
                 std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 2)),
                             size_t(sqlite3_column_bytes(statement, 2)))});
        }
        sqlite3_finalize(statement);
        // The index's own order, as a query that only it answers reads it.
        sqlite3_prepare_v2(db, "SELECT id FROM t INDEXED BY t_number WHERE number > -1e300", -1,
                           &statement, nullptr);
        while (sqlite3_step(statement) == SQLITE_ROW)
            byIndex.push_back(sqlite3_column_int64(statement, 0));
        sqlite3_finalize(statement);
    }
    sqlite3_close(db);
    return result;
}

TEST(SqliteFileWriterTest, SqliteReadsBackWhatItWrites) {
    struct Case {
        const char* what;
        uint32_t pageSize;
        int rows;
        size_t textBytes; // of every row; 0 for texts of many lengths
    };
    const Case cases[] = {
        {"no row", 4096, 0, 0},
        {"one row", 512, 1, 5},
        {"one leaf", 16384, 40, 0},
        {"two levels", 4096, 3000, 0},
        {"three levels", 512, 20000, 0},
        {"rows in overflow pages", 4096, 300, 9000},
        {"rows of a page each", 512, 200, 480},
        {"pages of 64 KiB", 65536, 30000, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<Row> rows;
        for (int i = 0; i < c.rows; ++i) {
            // Integers of every width, falling and rising, some shared, some negative.
            int64_t number = (i % 7 == 0 ? -1 : 1) * (int64_t(1) << ((i * 13) % 63)) + i % 3;
            size_t bytes = c.textBytes != 0 ? c.textBytes : size_t(i * 37 % 300);
            std::string text(bytes, 'a');
            for (size_t k = 0; k < bytes; ++k)
                text[k] = char('a' + (i + int(k)) % 26);
            rows.push_back({int64_t(i) * 3 + 1000000007LL, number, text});
        }
        std::string file;
        ASSERT_TRUE(WriteFile(c.pageSize, rows, file));
        EXPECT_EQ(file.size() % c.pageSize, 0u);
        std::vector<Row> read;
        std::vector<int64_t> byIndex;
        EXPECT_EQ(IntegrityAndRows(file, read, byIndex), "ok");
        ASSERT_EQ(read.size(), rows.size());
        for (size_t i = 0; i < rows.size(); ++i) {
            EXPECT_EQ(read[i].rowid, rows[i].rowid);
            EXPECT_EQ(read[i].number, rows[i].number);
            EXPECT_EQ(read[i].text, rows[i].text);
        }
        std::vector<std::pair<int64_t, int64_t>> keys;
        for (const Row& row : rows)
            keys.emplace_back(row.number, row.rowid);
        std::sort(keys.begin(), keys.end());
        ASSERT_EQ(byIndex.size(), keys.size());
        for (size_t i = 0; i < keys.size(); ++i)
            EXPECT_EQ(byIndex[i], keys[i].second);
    }
}

// Every count of rows up to a few pages of each level, so that the last leaf and the last page of
// each level above come out at every fill: one that would be left with a single child takes one
// from the page before it.
TEST(SqliteFileWriterTest, TheLastPagesOfEveryFillAreSound) {
    std::vector<Row> rows;
    for (int count = 0; count <= 1200; count += count < 120 ? 1 : 7) {
        while (int(rows.size()) < count)
            rows.push_back({int64_t(rows.size()) + 1, int64_t(rows.size() % 50),
                            std::string(60, char('a' + rows.size() % 26))});
        std::string file;
        ASSERT_TRUE(WriteFile(512, rows, file)) << count << " rows";
        std::vector<Row> read;
        std::vector<int64_t> byIndex;
        ASSERT_EQ(IntegrityAndRows(file, read, byIndex), "ok") << count << " rows";
        ASSERT_EQ(read.size(), rows.size());
        ASSERT_EQ(byIndex.size(), rows.size());
    }
}

TEST(SqliteFileWriterTest, RefusesWhatItCannotWrite) {
    auto keep = [](std::string_view, const uint32_t*) { return true; };
    SqliteFileWriter writer(4096, keep);
    SqliteRecord record;
    record.Integer(5);
    writer.BeginTable();
    EXPECT_TRUE(writer.AddRow(2, record.Bytes()));
    EXPECT_FALSE(writer.AddRow(2, record.Bytes())) << "rowids must rise";
    EXPECT_EQ(writer.EndTree(), 0u);
    std::string_view file;
    EXPECT_FALSE(writer.Finish(file));

    SqliteFileWriter keys(4096, keep);
    keys.BeginIndex();
    EXPECT_FALSE(keys.AddIntegerKey({1, 2, 3, 4, 5, 6, 7, 8, 9})) << "at most eight columns";
    keys.EndTree();
    EXPECT_FALSE(keys.Finish(file));

    SqliteFileWriter schema(512, keep);
    schema.BeginTable();
    uint32_t root = schema.EndTree();
    for (int i = 0; i < 20; ++i)
        schema.AddSchema("table", "t" + std::to_string(i), "t", root,
                         "CREATE TABLE t (a text not null, b text not null)");
    EXPECT_FALSE(schema.Finish(file)) << "the schema must fit its page";

    SqliteFileWriter refused(512, [](std::string_view, const uint32_t*) { return false; });
    refused.BeginTable();
    for (int i = 1; i <= 200 && refused.AddRow(i, "\x02\x39"); ++i) {
    }
    refused.EndTree();
    EXPECT_FALSE(refused.Finish(file)) << "pages that cannot be handed out end the file";
}

} // namespace
