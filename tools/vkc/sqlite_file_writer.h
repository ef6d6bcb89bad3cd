#pragma once
// An SQLite database file written in one pass, for a database made whole and never changed
// (an exported package's): each table's rows given in the order of their rowids, each index's
// keys given sorted, every page filled as full as it goes and the trees built from their leaves
// up. SQLite itself inserts row by row into trees it keeps balanced, and builds each index by
// sorting what it reads back; this writes the bytes of the finished file straight away. It
// knows only what such a database needs: UTF-8 texts and integers, index keys of integers;
// anything else ends the file with false, and the caller makes it with SQLite instead.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// One record of the file format: its values appended in the order of the columns, then taken
// as bytes. The body is made behind room for the longest header, which goes in front of it last.
class SqliteRecord {
public:
    static constexpr size_t MostColumns = 32;

    SqliteRecord();
    void Clear() {
        columns_ = 0;
        body_.resize(HeaderRoom);
    }
    void Null() { Type(0); }
    void Integer(int64_t value);
    void Text(std::string_view text);
    // The header and the body, valid until the record changes; empty when it has more than
    // MostColumns columns.
    std::string_view Bytes();

private:
    static constexpr size_t HeaderRoom = 9 + 9 * MostColumns;
    void Type(uint64_t type) {
        if (columns_ < MostColumns)
            types_[columns_] = type;
        ++columns_;
    }

    uint64_t types_[MostColumns];
    size_t columns_ = 0;
    std::string body_;
};

// A table's leaf page being filled: cells from the end down, pointers from the front.
class SqliteTableLeaf {
public:
    explicit SqliteTableLeaf(uint32_t pageSize);
    bool Empty() const { return pointers_.empty(); }
    int64_t LastRowid() const { return lastRowid_; }
    // Whether a cell of that many bytes still fits.
    bool Fits(size_t cell) const { return cell + 2 <= top_ - 8 - 2 * pointers_.size(); }
    // Room for the next cell, filled by the caller.
    uint8_t* Put(size_t cell, int64_t rowid);
    // The page, and the leaf empty again.
    void WriteTo(uint8_t* page);

private:
    uint32_t pageSize_;
    std::vector<uint8_t> page_;
    std::vector<uint16_t> pointers_;
    size_t top_;
    int64_t lastRowid_ = 0;
};

// The leaves of a table's rows made apart from any file (on another thread, say), for a writer
// to place among its pages (SqliteFileWriter::AppendLeaves): appended to pages, with the last
// rowid of each page in lastRowids.
class SqliteTableLeaves {
public:
    SqliteTableLeaves(uint32_t pageSize, std::string& pages, std::vector<int64_t>& lastRowids)
        : pageSize_(pageSize), open_(pageSize), pages_(pages), lastRowids_(lastRowids) {}
    // False for a row that needs overflow pages, which only a writer can give it.
    bool Add(int64_t rowid, std::string_view record);
    // Ends the open leaf.
    void End();

private:
    uint32_t pageSize_;
    SqliteTableLeaf open_;
    std::string& pages_;
    std::vector<int64_t>& lastRowids_;
};

class SqliteFileWriter {
public:
    // Takes the pages from the second on, in order, a few at a time, as they are made: the
    // first comes last, from Finish. False ends the file.
    // crc, when not null, is the CRC-32 of the pages, known to whoever made them.
    using PagesOut = std::function<bool(std::string_view pages, const uint32_t* crc)>;

    // Pages of pageSize bytes, a power of two from 512 to 65536. The trees of a movable writer
    // take no overflow pages, so that another writer can take them (see AppendTree).
    SqliteFileWriter(uint32_t pageSize, PagesOut out, bool movable = false);
    ~SqliteFileWriter();
    SqliteFileWriter(const SqliteFileWriter&) = delete;
    SqliteFileWriter& operator=(const SqliteFileWriter&) = delete;

    // A table's tree: rows in rising order of rowid; a row's record may be of any size.
    void BeginTable();
    bool AddRow(int64_t rowid, std::string_view record);
    // An index's tree: keys of a few integers (at most eight, the row's rowid last) in the
    // order SQLite compares them.
    void BeginIndex();
    bool AddIntegerKey(std::initializer_list<int64_t> values);
    // Ends the tree begun last; its root page, or 0 when it could not be made.
    uint32_t EndTree();

    // Leaves made apart, placed after the rows so far of the table begun last; their rows must
    // come after those. crc as for PagesOut.
    bool AppendLeaves(std::string_view pages, const std::vector<int64_t>& lastRowids,
                      const uint32_t* crc);
    // Hands out the pages made so far.
    bool Flush();
    // The pages of a tree that a movable writer made (its pages from the second on, as it handed
    // them out), placed after the pages made so far; root is that writer's. The root here, or 0.
    uint32_t AppendTree(std::string& pages, uint32_t root);

    // A row of the schema, in the order given; all of them must fit in the first page.
    void AddSchema(std::string_view type, std::string_view name, std::string_view table,
                   uint32_t root, std::string_view sql);

    // Hands out the last pages and gives the first, which belongs at the start of the file;
    // false when something given could not be written as asked. The bytes stay the writer's.
    bool Finish(std::string_view& firstPage);
    uint32_t PageSize() const { return pageSize_; }
    // The pages of the file, the first included.
    uint32_t PageCount() const { return pageCount_; }

private:
    struct Level;
    struct Tree;

    uint32_t NewPage();
    uint8_t* PageAt(uint32_t page);
    uint32_t PutOverflow(std::string_view rest);
    bool EmitLeaf();
    bool EmitIndexLeaf(bool held);
    bool AddKeyCell(std::string_view cell);
    bool AddToLevel(size_t level, uint32_t child, std::string_view key);
    bool EmitInterior(size_t level, size_t from, size_t to);

    uint32_t pageSize_;
    PagesOut out_;
    bool movable_;
    std::string chunk_;       // pages made and not yet handed out
    uint32_t chunkFirst_ = 2; // the number of its first page
    uint32_t pageCount_ = 1;
    std::string firstPage_;
    std::unique_ptr<Tree> tree_; // the one being made
    std::vector<std::string> schema_;
    SqliteRecord record_;
    bool failed_ = false;
};
