#include "tools/vkc/sqlite_file_writer.h"

#include <algorithm>
#include <cstring>

namespace {

// Page kinds of the file format.
constexpr uint8_t IndexInterior = 2, TableInterior = 5, IndexLeaf = 10, TableLeaf = 13;
constexpr size_t HeaderBytes = 100;            // the file's header, before the first page's own
constexpr size_t SmallestCell = 4;             // SQLite counts no cell as shorter
constexpr uint32_t SqliteVersion = 3040001;    // the writer's version, as the header records it
constexpr size_t ChunkBytes = size_t(1) << 20; // handed out at once: few writes, little memory

void PutBig16(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value >> 8);
    p[1] = uint8_t(value);
}
void PutBig32(uint8_t* p, uint32_t value) {
    p[0] = uint8_t(value >> 24);
    p[1] = uint8_t(value >> 16);
    p[2] = uint8_t(value >> 8);
    p[3] = uint8_t(value);
}

size_t VarintLength(uint64_t value) {
    if (value > 0x00FFFFFFFFFFFFFF)
        return 9;
    size_t length = 1;
    for (value >>= 7; value != 0; value >>= 7)
        ++length;
    return length;
}

// A varint of the file format: big-endian, seven bits a byte, all eight in a ninth. Returns its
// length.
size_t PutVarint(uint8_t* bytes, uint64_t value) {
    size_t length = VarintLength(value);
    if (length == 9) {
        bytes[8] = uint8_t(value);
        value >>= 8;
        for (int i = 7; i >= 0; --i, value >>= 7)
            bytes[i] = uint8_t((value & 0x7F) | 0x80);
    } else {
        for (size_t i = length; i-- > 0; value >>= 7)
            bytes[i] = uint8_t((value & 0x7F) | (i + 1 < length ? 0x80 : 0));
    }
    return length;
}

void AppendVarint(std::string& out, uint64_t value) {
    uint8_t bytes[9];
    out.append(reinterpret_cast<const char*>(bytes), PutVarint(bytes, value));
}

// An interior cell: the child's page number, then the key.
size_t InteriorCellBytes(std::string_view key) {
    return 4 + key.size();
}

// How much of a payload stays in its cell, as the file format computes it, for a page of
// usable bytes and the most a cell may hold there.
size_t LocalBytes(size_t payload, size_t usable, size_t most) {
    if (payload <= most)
        return payload;
    size_t least = (usable - 12) * 32 / 255 - 23;
    size_t kept = least + (payload - least) % (usable - 4);
    return kept <= most ? kept : least;
}

// An integer's serial type, and its body of the fewest bytes that hold it with its sign (none,
// 1, 2, 3, 4, 6 or 8) big-endian at body.
uint64_t IntegerSerial(int64_t value, uint8_t body[8], size_t& bytes) {
    bytes = 0;
    if (value == 0 || value == 1)
        return uint64_t(8 + value);
    uint64_t magnitude = value < 0 ? ~uint64_t(value) : uint64_t(value);
    static constexpr struct {
        uint64_t most;
        uint64_t type;
        size_t bytes;
    } Sizes[] = {{0x7F, 1, 1},       {0x7FFF, 2, 2},         {0x7FFFFF, 3, 3},
                 {0x7FFFFFFF, 4, 4}, {0x7FFFFFFFFFFF, 5, 6}, {~uint64_t(0), 6, 8}};
    size_t size = 0;
    while (magnitude > Sizes[size].most)
        ++size;
    bytes = Sizes[size].bytes;
    uint64_t bigEndian = __builtin_bswap64(uint64_t(value));
    std::memcpy(body, reinterpret_cast<const uint8_t*>(&bigEndian) + 8 - bytes, bytes);
    return Sizes[size].type;
}

} // namespace

SqliteRecord::SqliteRecord() {
    body_.reserve(4096);
    body_.resize(HeaderRoom);
}

void SqliteRecord::Integer(int64_t value) {
    uint8_t body[8];
    size_t bytes = 0;
    Type(IntegerSerial(value, body, bytes));
    body_.append(reinterpret_cast<const char*>(body), bytes);
}

void SqliteRecord::Text(std::string_view text) {
    Type(2 * uint64_t(text.size()) + 13);
    body_.append(text);
}

std::string_view SqliteRecord::Bytes() {
    if (columns_ > MostColumns)
        return {};
    uint8_t header[HeaderRoom];
    size_t typeBytes = 0;
    for (size_t i = 0; i < columns_; ++i)
        typeBytes += PutVarint(header + 9 + typeBytes, types_[i]);
    // The header's length counts itself.
    size_t headerLength = typeBytes + 1;
    if (VarintLength(headerLength) > 1)
        headerLength = typeBytes + VarintLength(typeBytes + 2);
    size_t lengthBytes = PutVarint(header, headerLength);
    size_t start = HeaderRoom - typeBytes - lengthBytes;
    std::memcpy(body_.data() + start, header, lengthBytes);
    std::memcpy(body_.data() + start + lengthBytes, header + 9, typeBytes);
    return std::string_view(body_).substr(start);
}

// The pages of one level above the leaves, not yet written: each item a child and the key that
// follows it (the rowid varint of a table, the separating key's cell of an index). The first
// `held` items are a full page kept back, so that the last page can take one of its items
// rather than be left with none.
struct SqliteFileWriter::Level {
    std::vector<std::pair<uint32_t, std::string>> items;
    size_t held = 0;
    size_t cellBytes = 0; // of the open page's items but its last
    bool emitted = false; // whether a page of this level is in the file
};

struct SqliteFileWriter::Tree {
    explicit Tree(uint32_t pageSize) : leaf(pageSize) {}
    bool index = false;
    SqliteTableLeaf leaf; // a table's open leaf
    int64_t lastRowid = 0;
    bool anyRow = false;
    // An index's leaves: one full leaf kept back, the key after it, and the open one, each as
    // its cells one after the other.
    std::string heldCells, separator, openCells;
    std::vector<uint32_t> heldEnds, openEnds;
    std::vector<Level> levels;
};

SqliteFileWriter::SqliteFileWriter(uint32_t pageSize, PagesOut out, bool movable)
    : pageSize_(pageSize), out_(std::move(out)), movable_(movable) {
    chunk_.reserve(std::max<size_t>(ChunkBytes, pageSize_));
}

SqliteFileWriter::~SqliteFileWriter() = default;

bool SqliteFileWriter::Flush() {
    if (!chunk_.empty() && !out_(chunk_, nullptr))
        failed_ = true;
    chunkFirst_ += uint32_t(chunk_.size() / pageSize_);
    chunk_.clear();
    return !failed_;
}

// A page of zeros after the last; the page before it is complete by then and may be handed out.
uint32_t SqliteFileWriter::NewPage() {
    if (chunk_.size() + pageSize_ > chunk_.capacity())
        Flush();
    chunk_.resize(chunk_.size() + pageSize_, '\0');
    return ++pageCount_;
}

uint8_t* SqliteFileWriter::PageAt(uint32_t page) {
    return reinterpret_cast<uint8_t*>(chunk_.data()) + size_t(page - chunkFirst_) * pageSize_;
}

void SqliteFileWriter::BeginTable() {
    tree_ = std::make_unique<Tree>(pageSize_);
}

void SqliteFileWriter::BeginIndex() {
    tree_ = std::make_unique<Tree>(pageSize_);
    tree_->index = true;
}

// The rest of a payload in a chain of overflow pages, one after the other; the first of them.
uint32_t SqliteFileWriter::PutOverflow(std::string_view rest) {
    uint32_t first = 0;
    for (size_t at = 0; at < rest.size(); at += pageSize_ - 4) {
        uint32_t page = NewPage();
        if (first == 0)
            first = page;
        size_t take = std::min<size_t>(rest.size() - at, pageSize_ - 4);
        PutBig32(PageAt(page), at + take < rest.size() ? page + 1 : 0);
        std::memcpy(PageAt(page) + 4, rest.data() + at, take);
    }
    return first;
}

namespace {

// A table leaf's cell: its head (the record's length and the rowid), how much of the record it
// holds, and its length.
struct TableCell {
    uint8_t head[18];
    size_t headBytes, local, bytes;
};

TableCell MakeTableCell(int64_t rowid, size_t recordSize, uint32_t pageSize) {
    TableCell cell{};
    cell.local = LocalBytes(recordSize, pageSize, pageSize - 35);
    cell.headBytes = PutVarint(cell.head, recordSize);
    cell.headBytes += PutVarint(cell.head + cell.headBytes, uint64_t(rowid));
    cell.bytes =
        std::max(cell.headBytes + cell.local + (cell.local < recordSize ? 4 : 0), SmallestCell);
    return cell;
}

void PutTableCell(uint8_t* at, const TableCell& cell, std::string_view record, uint32_t overflow) {
    std::memcpy(at, cell.head, cell.headBytes);
    std::memcpy(at + cell.headBytes, record.data(), cell.local);
    if (overflow != 0)
        PutBig32(at + cell.headBytes + cell.local, overflow);
}

} // namespace

SqliteTableLeaf::SqliteTableLeaf(uint32_t pageSize)
    : pageSize_(pageSize), page_(pageSize), top_(pageSize) {}

uint8_t* SqliteTableLeaf::Put(size_t cell, int64_t rowid) {
    top_ -= cell;
    pointers_.push_back(uint16_t(top_));
    lastRowid_ = rowid;
    return page_.data() + top_;
}

void SqliteTableLeaf::WriteTo(uint8_t* at) {
    std::memset(at, 0, top_);
    std::memcpy(at + top_, page_.data() + top_, pageSize_ - top_);
    at[0] = TableLeaf;
    PutBig16(at + 3, uint32_t(pointers_.size()));
    PutBig16(at + 5, top_ == 65536 ? 0 : uint32_t(top_));
    for (size_t i = 0; i < pointers_.size(); ++i)
        PutBig16(at + 8 + 2 * i, pointers_[i]);
    pointers_.clear();
    top_ = pageSize_;
}

bool SqliteTableLeaves::Add(int64_t rowid, std::string_view record) {
    TableCell cell = MakeTableCell(rowid, record.size(), pageSize_);
    if (cell.local < record.size())
        return false;
    if (!open_.Fits(cell.bytes))
        End();
    PutTableCell(open_.Put(cell.bytes, rowid), cell, record, 0);
    return true;
}

void SqliteTableLeaves::End() {
    if (open_.Empty())
        return;
    lastRowids_.push_back(open_.LastRowid());
    pages_.resize(pages_.size() + pageSize_);
    open_.WriteTo(reinterpret_cast<uint8_t*>(pages_.data() + pages_.size() - pageSize_));
}

bool SqliteFileWriter::AddRow(int64_t rowid, std::string_view record) {
    if (failed_ || tree_ == nullptr || tree_->index || (tree_->anyRow && rowid <= tree_->lastRowid))
        return !(failed_ = true);
    Tree& tree = *tree_;
    TableCell cell = MakeTableCell(rowid, record.size(), pageSize_);
    if (cell.local < record.size() && movable_)
        return !(failed_ = true);
    if (!tree.leaf.Fits(cell.bytes) && !EmitLeaf())
        return false;
    uint32_t overflow = cell.local < record.size() ? PutOverflow(record.substr(cell.local)) : 0;
    PutTableCell(tree.leaf.Put(cell.bytes, rowid), cell, record, overflow);
    tree.lastRowid = rowid;
    tree.anyRow = true;
    return true;
}

// Writes the open leaf of a table into a page of its own and hands the page to the level above.
bool SqliteFileWriter::EmitLeaf() {
    Tree& tree = *tree_;
    uint32_t page = NewPage();
    int64_t last = tree.leaf.LastRowid();
    tree.leaf.WriteTo(PageAt(page));
    std::string key;
    AppendVarint(key, uint64_t(last));
    return AddToLevel(0, page, key);
}

bool SqliteFileWriter::AppendLeaves(std::string_view pages, const std::vector<int64_t>& lastRowids,
                                    const uint32_t* crc) {
    if (failed_ || tree_ == nullptr || tree_->index ||
        pages.size() != lastRowids.size() * pageSize_ ||
        (tree_->anyRow && !lastRowids.empty() && lastRowids.front() <= tree_->lastRowid))
        return !(failed_ = true);
    if (lastRowids.empty())
        return true;
    if ((!tree_->leaf.Empty() && !EmitLeaf()) || !Flush())
        return false;
    if (!out_(pages, crc))
        return !(failed_ = true);
    uint32_t first = pageCount_ + 1;
    pageCount_ += uint32_t(lastRowids.size());
    chunkFirst_ = pageCount_ + 1;
    std::string key;
    for (size_t i = 0; i < lastRowids.size(); ++i) {
        key.clear();
        AppendVarint(key, uint64_t(lastRowids[i]));
        if (!AddToLevel(0, first + uint32_t(i), key))
            return false;
    }
    tree_->lastRowid = lastRowids.back();
    tree_->anyRow = true;
    return true;
}

bool SqliteFileWriter::AddIntegerKey(std::initializer_list<int64_t> values) {
    // A record of a few integers: a header of a byte a column, its length under 128.
    uint8_t cell[2 + 8 * 9];
    size_t columns = values.size();
    if (columns > 8)
        return !(failed_ = true);
    uint8_t* types = cell + 2;
    uint8_t* body = types + columns;
    size_t bodyBytes = 0;
    for (int64_t value : values) {
        size_t bytes = 0;
        *types++ = uint8_t(IntegerSerial(value, body + bodyBytes, bytes));
        bodyBytes += bytes;
    }
    cell[1] = uint8_t(1 + columns); // the header's length, itself counted
    cell[0] = uint8_t(1 + columns + bodyBytes);
    return AddKeyCell(
        std::string_view(reinterpret_cast<const char*>(cell), 2 + columns + bodyBytes));
}

bool SqliteFileWriter::AddKeyCell(std::string_view cell) {
    if (failed_ || tree_ == nullptr || !tree_->index || cell.size() < SmallestCell)
        return !(failed_ = true); // a key and a rowid are never that short
    Tree& tree = *tree_;
    if (8 + tree.openCells.size() + 2 * tree.openEnds.size() + cell.size() + 2 <= pageSize_) {
        tree.openCells.append(cell);
        tree.openEnds.push_back(uint32_t(tree.openCells.size()));
        return true;
    }
    // The open leaf is full: this key separates it from the next one.
    if (!tree.heldEnds.empty() && !EmitIndexLeaf(true))
        return false;
    std::swap(tree.heldCells, tree.openCells);
    std::swap(tree.heldEnds, tree.openEnds);
    tree.openCells.clear();
    tree.openEnds.clear();
    tree.separator.assign(cell);
    return true;
}

// Writes an index leaf, the one kept back or the open one, and hands it to the level above with
// the key that follows it (none after the last).
bool SqliteFileWriter::EmitIndexLeaf(bool held) {
    Tree& tree = *tree_;
    const std::string& cells = held ? tree.heldCells : tree.openCells;
    const std::vector<uint32_t>& ends = held ? tree.heldEnds : tree.openEnds;
    uint32_t page = NewPage();
    uint8_t* at = PageAt(page);
    size_t top = pageSize_ - cells.size();
    std::memcpy(at + top, cells.data(), cells.size());
    at[0] = IndexLeaf;
    PutBig16(at + 3, uint32_t(ends.size()));
    PutBig16(at + 5, top == 65536 ? 0 : uint32_t(top));
    uint32_t start = 0;
    for (size_t i = 0; i < ends.size(); ++i) {
        PutBig16(at + 8 + 2 * i, uint32_t(top + start));
        start = ends[i];
    }
    std::string key = held ? std::move(tree.separator) : std::string();
    return AddToLevel(0, page, key);
}

bool SqliteFileWriter::AddToLevel(size_t level, uint32_t child, std::string_view key) {
    Tree& tree = *tree_;
    if (tree.levels.size() <= level)
        tree.levels.resize(level + 1);
    Level* at = &tree.levels[level];
    size_t open = at->items.size() - at->held;
    if (open > 0) {
        // The open page's last item becomes a cell once another follows it.
        size_t grown = at->cellBytes + InteriorCellBytes(at->items.back().second);
        if (12 + grown + 2 * open > pageSize_) {
            if (at->held > 0 && !EmitInterior(level, 0, at->held))
                return false;
            at = &tree_->levels[level];
            at->items.erase(at->items.begin(), at->items.begin() + ptrdiff_t(at->held));
            at->held = at->items.size();
            at->cellBytes = 0;
        } else {
            at->cellBytes = grown;
        }
    }
    at->items.emplace_back(child, std::string(key));
    return true;
}

// Writes the items [from, to) of a level as one interior page, the last one its right child,
// and hands the page to the level above with the key of that last item.
bool SqliteFileWriter::EmitInterior(size_t level, size_t from, size_t to) {
    if (to - from < 2)
        return false; // a page with no cell: SQLite takes it for damage
    Tree& tree = *tree_;
    uint32_t page = NewPage();
    uint8_t* at = PageAt(page);
    const auto& items = tree.levels[level].items;
    size_t top = pageSize_;
    for (size_t i = from; i + 1 < to; ++i) {
        const std::string& key = items[i].second;
        top -= InteriorCellBytes(key);
        if (top < 12 + 2 * (to - from - 1))
            return false;
        PutBig32(at + top, items[i].first);
        std::memcpy(at + top + 4, key.data(), key.size());
        PutBig16(at + 12 + 2 * (i - from), uint32_t(top));
    }
    at[0] = tree.index ? IndexInterior : TableInterior;
    PutBig16(at + 3, uint32_t(to - from - 1));
    PutBig16(at + 5, top == 65536 ? 0 : uint32_t(top));
    PutBig32(at + 8, items[to - 1].first);
    tree.levels[level].emitted = true;
    std::string key = items[to - 1].second; // the level above may move the items
    return AddToLevel(level + 1, page, key);
}

uint32_t SqliteFileWriter::EndTree() {
    if (failed_ || tree_ == nullptr)
        return 0;
    Tree& tree = *tree_;
    bool ok = true;
    if (!tree.index) {
        if (!tree.leaf.Empty() || !tree.anyRow)
            ok = EmitLeaf();
    } else {
        if (!tree.heldEnds.empty() && tree.openEnds.empty()) {
            // The last key separated a full leaf from nothing: it goes into the open leaf, and
            // the held leaf's last key separates the two.
            if (tree.heldEnds.size() < 2) {
                ok = false;
            } else {
                size_t last = tree.heldEnds[tree.heldEnds.size() - 2];
                tree.openCells = std::move(tree.separator);
                tree.openEnds.push_back(uint32_t(tree.openCells.size()));
                tree.separator = tree.heldCells.substr(last);
                tree.heldCells.resize(last);
                tree.heldEnds.pop_back();
            }
        }
        if (ok && !tree.heldEnds.empty())
            ok = EmitIndexLeaf(true);
        if (ok)
            ok = EmitIndexLeaf(false);
    }
    // Each level from the leaves up: its last pages written, until one with a single item and
    // no page before it, whose child is the root.
    uint32_t root = 0;
    for (size_t level = 0; ok && root == 0; ++level) {
        Level& at = tree_->levels[level];
        size_t open = at.items.size() - at.held;
        if (!at.emitted && at.held == 0 && open == 1) {
            root = at.items[0].first;
            break;
        }
        if (at.held > 0 && open == 1) {
            // A last page of one item would have no cell: it takes the held page's last.
            if (at.held < 3) {
                ok = false;
                break;
            }
            --at.held;
        }
        ok = (at.held == 0 || EmitInterior(level, 0, at.held)) &&
             EmitInterior(level, tree_->levels[level].held, tree_->levels[level].items.size());
    }
    tree_.reset();
    if (!ok)
        failed_ = true;
    return ok ? root : 0;
}

uint32_t SqliteFileWriter::AppendTree(std::string& pages, uint32_t root) {
    if (failed_ || tree_ != nullptr || pages.size() % pageSize_ != 0 || !Flush())
        return 0;
    // That writer's page 2 is the next page here; only interior pages name others.
    const uint32_t shift = pageCount_ - 1;
    const size_t count = pages.size() / pageSize_;
    for (size_t i = 0; i < count; ++i) {
        auto* page = reinterpret_cast<uint8_t*>(pages.data()) + i * pageSize_;
        if (page[0] != IndexInterior && page[0] != TableInterior)
            continue;
        auto move = [&](uint8_t* at) {
            PutBig32(
                at, (uint32_t(at[0]) << 24 | uint32_t(at[1]) << 16 | uint32_t(at[2]) << 8 | at[3]) +
                        shift);
        };
        uint32_t cells = uint32_t(page[3]) << 8 | page[4];
        for (uint32_t c = 0; c < cells; ++c)
            move(page + (uint32_t(page[12 + 2 * c]) << 8 | page[13 + 2 * c]));
        move(page + 8);
    }
    if (count > 0 && !out_(pages, nullptr))
        failed_ = true;
    pageCount_ += uint32_t(count);
    chunkFirst_ += uint32_t(count);
    return failed_ || root < 2 ? 0 : root + shift;
}

void SqliteFileWriter::AddSchema(std::string_view type, std::string_view name,
                                 std::string_view table, uint32_t root, std::string_view sql) {
    record_.Clear();
    record_.Text(type);
    record_.Text(name);
    record_.Text(table);
    record_.Integer(root);
    record_.Text(sql);
    schema_.emplace_back(record_.Bytes());
}

bool SqliteFileWriter::Finish(std::string_view& firstPage) {
    if (failed_ || tree_ != nullptr || !Flush())
        return false;
    firstPage_.assign(pageSize_, '\0');
    auto* first = reinterpret_cast<uint8_t*>(firstPage_.data());
    // The schema's rows in the first page, after the file's header; no overflow there.
    size_t top = pageSize_;
    size_t pointers = HeaderBytes + 8;
    for (size_t i = 0; i < schema_.size(); ++i) {
        std::string cell;
        AppendVarint(cell, schema_[i].size());
        AppendVarint(cell, i + 1);
        cell += schema_[i];
        if (schema_[i].size() > pageSize_ - 35 || top < pointers + 2 * (i + 1) + cell.size())
            return false;
        top -= cell.size();
        std::memcpy(first + top, cell.data(), cell.size());
        PutBig16(first + pointers + 2 * i, uint32_t(top));
    }
    uint8_t* page = first + HeaderBytes;
    page[0] = TableLeaf;
    PutBig16(page + 3, uint32_t(schema_.size()));
    PutBig16(page + 5, top == 65536 ? 0 : uint32_t(top));

    std::memcpy(first, "SQLite format 3", 16);
    PutBig16(first + 16, pageSize_ == 65536 ? 1 : pageSize_);
    first[18] = 1; // written and read with a rollback journal
    first[19] = 1;
    first[21] = 64; // the payload fractions the format fixes
    first[22] = 32;
    first[23] = 32;
    PutBig32(first + 24, 1); // changed once
    PutBig32(first + 28, pageCount_);
    PutBig32(first + 40, 1); // the schema's cookie
    PutBig32(first + 44, 4); // the newest schema format
    PutBig32(first + 56, 1); // UTF-8
    PutBig32(first + 92, 1); // the page count holds for change 1
    PutBig32(first + 96, SqliteVersion);
    firstPage = firstPage_;
    return true;
}
