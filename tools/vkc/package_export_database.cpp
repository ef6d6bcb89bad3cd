#include "tools/vkc/package_export_database.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <vector>

#include "tools/vkc/package_export_notes.h"
#include "tools/vkc/package_export_schema.h"
#include "tools/vkc/side_by_side.h"
#include "tools/vkc/sqlite_file_writer.h"

namespace {

// What the cards table and the indexes need of a note.
struct Card {
    int64_t id, deck;
    uint32_t checksum;
    int32_t score;
};

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Whether SQLite must store the sort text: one that SQLite would take for a number other than a
// plain integer (a real, one with spaces around it, one beyond 18 digits). This writer stores
// texts and plain integers only.
bool SortTextNeedsSqlite(std::string_view text) {
    if (std::none_of(text.begin(), text.end(), IsDigit))
        return false;
    std::string_view number = text;
    if (!number.empty() && (number[0] == '-' || number[0] == '+'))
        number.remove_prefix(1);
    if (!number.empty() && number.size() <= 18 &&
        std::all_of(number.begin(), number.end(), IsDigit))
        return false;
    constexpr std::string_view NumberBytes = "0123456789+-.eE \t\n\v\f\r";
    return text.find_first_not_of(NumberBytes) == std::string_view::npos;
}

// The sort text as SQLite stores it in a column of integer affinity: a text that reads as a plain
// integer becomes that integer ("021" is 21). False for a text that SQLite might take for another
// kind of number, which is left to SQLite.
bool PutSortText(SqliteRecord& record, std::string_view text) {
    if (SortTextNeedsSqlite(text))
        return false;
    std::string_view number = text;
    bool negative = !number.empty() && number[0] == '-';
    if (!number.empty() && (number[0] == '-' || number[0] == '+'))
        number.remove_prefix(1);
    bool integer = !number.empty() && number.size() <= 18 &&
                   std::all_of(number.begin(), number.end(), IsDigit);
    if (!integer) {
        record.Text(text);
        return true;
    }
    int64_t value = 0;
    for (char c : number)
        value = value * 10 + (c - '0');
    record.Integer(negative ? -value : value);
    return true;
}

// The keys of an index of the cards, in order.
template <typename Key>
uint32_t WriteIndex(SqliteFileWriter& writer, const std::vector<Card>& cards,
                    const std::vector<uint32_t>* order, Key key) {
    writer.BeginIndex();
    for (size_t i = 0; i < cards.size(); ++i) {
        size_t at = order != nullptr ? (*order)[i] : i;
        if (!key(writer, cards[at], ExportStateFor(cards[at].score, int64_t(at) + 1)))
            return 0;
    }
    return writer.EndTree();
}

// A card's row.
void CardRecord(SqliteRecord& record, int64_t id, int64_t deck, const ExportCardState& state,
                int64_t now) {
    record.Clear();
    record.Null(); // the id is the rowid
    for (int64_t value : {id, deck, int64_t(0), now, int64_t(0), state.type, state.queue, state.due,
                          state.interval, state.factor, state.reps})
        record.Integer(value); // nid .. reps
    for (int n = 0; n < 5; ++n)
        record.Integer(0); // lapses, left, odue, odid, flags
    record.Text("");
}

// A batch's rows as leaves of their own; false when one needs overflow pages.
bool NoteLeaves(const std::vector<ExportNote>& notes, const std::vector<std::string_view>& shapes,
                SealedPart& part) {
    part.bytes.clear();
    part.keys.clear();
    SqliteTableLeaves leaves(ExportPageSize, part.bytes, part.keys);
    for (size_t i = 0; i < notes.size(); ++i)
        if (!leaves.Add(notes[i].id, shapes[i]))
            return false;
    leaves.End();
    return true;
}

bool CardLeaves(const std::vector<ExportNote>& notes, int64_t now, SealedPart& part) {
    part.bytes.clear();
    part.keys.clear();
    SqliteTableLeaves leaves(ExportPageSize, part.bytes, part.keys);
    thread_local SqliteRecord record;
    for (const ExportNote& note : notes) {
        CardRecord(record, note.id, note.deck, note.state, now);
        if (!leaves.Add(note.id, record.Bytes()))
            return false;
    }
    leaves.End();
    return true;
}

// The cards table's rows in the order of the notes: the leaves of a batch made with it, or the
// cards of a batch that was not (from, to in the cards).
struct CardRun {
    bool made = false;
    SealedPart leaves;
    size_t from = 0, to = 0;
};

// The cards in the order of an index on (did, queue, due) and then the rowid. Within a deck the
// new cards come first, due in the order of the notes; then the review cards due in one day, and
// those due in MatureDays (see ExportStateFor): a stable sort by deck and that class is the order.
std::vector<uint32_t> ScheduleOrder(const std::vector<Card>& cards) {
    std::vector<int64_t> decks;
    for (const Card& card : cards)
        if (decks.empty() || decks.back() != card.deck)
            decks.push_back(card.deck);
    std::sort(decks.begin(), decks.end());
    decks.erase(std::unique(decks.begin(), decks.end()), decks.end());
    std::vector<uint32_t> bucketOf(cards.size());
    std::vector<uint32_t> starts(decks.size() * 3 + 1);
    size_t rank = 0;
    for (size_t i = 0; i < cards.size(); ++i) {
        if (decks[rank] != cards[i].deck)
            rank =
                size_t(std::lower_bound(decks.begin(), decks.end(), cards[i].deck) - decks.begin());
        int32_t score = cards[i].score;
        bucketOf[i] = uint32_t(rank * 3 + (score <= 0 ? 0 : score >= 100 ? 2 : 1));
        ++starts[bucketOf[i] + 1];
    }
    for (size_t b = 1; b < starts.size(); ++b)
        starts[b] += starts[b - 1];
    std::vector<uint32_t> order(cards.size());
    for (uint32_t i = 0; i < cards.size(); ++i)
        order[starts[bucketOf[i]]++] = i;
    return order;
}

// The cards in the order of an index on (csum) and then the rowid: a stable radix sort of the
// checksums, sixteen bits a pass, of the cards in the order of their ids.
std::vector<uint32_t> ChecksumOrder(const std::vector<Card>& cards) {
    std::vector<uint32_t> order(cards.size()), other(cards.size());
    for (uint32_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::vector<uint32_t> starts(65537);
    for (int shift : {0, 16}) {
        std::fill(starts.begin(), starts.end(), 0);
        for (uint32_t i : order)
            ++starts[(cards[i].checksum >> shift & 0xFFFF) + 1];
        for (size_t b = 1; b < starts.size(); ++b)
            starts[b] += starts[b - 1];
        for (uint32_t i : order)
            other[starts[cards[i].checksum >> shift & 0xFFFF]++] = i;
        order.swap(other);
    }
    return order;
}

} // namespace

ExportDatabase WriteExportDatabase(ExportNotes& notes, const std::function<bool()>& readNotes,
                                   SqliteFileWriter& writer,
                                   const std::function<uint32_t(std::string_view)>& check,
                                   std::string_view& firstPage) {
    int64_t now = notes.Now();
    int64_t model = notes.ModelId();
    std::vector<Card> cards;
    cards.reserve(size_t(1) << 20); // room only: what is not filled costs nothing
    std::vector<CardRun> cardRuns;
    SqliteRecord record;
    uint32_t roots[std::size(ExportTables) + std::size(ExportIndexes)] = {};

    // The notes as they are read, their pages handed out as they fill; each note's record is
    // made where the note is.
    writer.BeginTable();
    bool written = true;
    std::atomic<bool> declined = false; // by the threads that make the notes
    notes.Restart(
        [&](const ExportNote& note, std::string_view shaped) {
            cards.push_back({note.id, note.deck, uint32_t(note.checksum), note.score});
            // A note that its batch's leaves do not hold; its card goes into the table alone.
            if (cardRuns.empty() || cardRuns.back().made)
                cardRuns.push_back({false, {}, cards.size() - 1, cards.size() - 1});
            cardRuns.back().to = cards.size();
            written = writer.AddRow(note.id, shaped);
            return written;
        },
        [model, now, &declined](const ExportNote& note, std::string& out) {
            thread_local SqliteRecord record;
            record.Clear();
            record.Null(); // the id is the rowid
            record.Text(note.guid);
            record.Integer(model);
            record.Integer(now);
            record.Integer(0); // usn
            record.Text(note.tags);
            record.Text(note.fields);
            if (!PutSortText(record, note.sortText)) {
                declined = true;
                return false;
            }
            record.Integer(note.checksum);
            record.Integer(0); // flags
            record.Text("");   // data
            out += record.Bytes();
            return true;
        },
        // A batch's notes and cards as leaves of their own, where no row needs overflow pages.
        [&check, now](const auto& made, const auto& shapes, SealedNotes& sealed) {
            sealed.ok =
                NoteLeaves(made, shapes, sealed.parts[0]) && CardLeaves(made, now, sealed.parts[1]);
            // The batch's cards as the indexes take them, made here too.
            sealed.extra.resize(made.size() * sizeof(Card));
            for (size_t i = 0; i < made.size(); ++i) {
                Card card{made[i].id, made[i].deck, uint32_t(made[i].checksum), made[i].score};
                std::memcpy(sealed.extra.data() + i * sizeof(Card), &card, sizeof(Card));
            }
            for (SealedPart& part : sealed.parts)
                part.check = sealed.ok && check ? check(part.bytes) : 0;
        },
        [&](SealedNotes& sealed) {
            const SealedPart& rows = sealed.parts[0];
            written = writer.AppendLeaves(rows.bytes, rows.keys, check ? &rows.check : nullptr);
            size_t count = sealed.extra.size() / sizeof(Card);
            size_t at = cards.size();
            cards.resize(at + count);
            std::memcpy(cards.data() + at, sealed.extra.data(), count * sizeof(Card));
            cardRuns.push_back({true, std::move(sealed.parts[1]), 0, 0});
            return written;
        });
    bool read = readNotes();
    if (!notes.Finish() || !read || !written)
        return declined ? ExportDatabase::Declined : ExportDatabase::Failed;
    roots[1] = writer.EndTree();

    ExportCollection collection = notes.Collection();
    writer.BeginTable();
    record.Clear();
    record.Null();
    for (int64_t value : {collection.created, collection.modified, collection.modified, int64_t(11),
                          int64_t(0), int64_t(0), int64_t(0)})
        record.Integer(value); // crt, mod, scm, ver, dty, usn, ls
    record.Text(collection.conf);
    record.Text(collection.models);
    record.Text(collection.decks);
    record.Text(collection.deckOptions);
    record.Text("{}");
    writer.AddRow(1, record.Bytes());
    roots[0] = writer.EndTree();
    for (size_t table : {3, 4}) { // revlog and graves: empty
        writer.BeginTable();
        roots[table] = writer.EndTree();
    }
    for (size_t index : {7, 10}) { // revlog's
        writer.BeginIndex();
        roots[index] = writer.EndTree();
    }

    // The cards table and the indexes of the notes and cards side by side, each by a writer of
    // its own, then placed after the rest. The keys are the key's columns, then the rowid.
    using Fill = std::function<uint32_t(SqliteFileWriter&)>;
    struct Tree {
        Tree(size_t at, Fill with) : slot(at), fill(std::move(with)) {}
        size_t slot;
        Fill fill;
        std::string pages;
        uint32_t root = 0;
    };
    auto usn = [](SqliteFileWriter& own, const Card& card, const ExportCardState&) {
        return own.AddIntegerKey({0, card.id});
    };
    Tree trees[] = {
        {5, [&](auto& own) { return WriteIndex(own, cards, nullptr, usn); }},
        {6, [&](auto& own) { return WriteIndex(own, cards, nullptr, usn); }},
        {8,
         [&](auto& own) {
             return WriteIndex(own, cards, nullptr,
                               [](SqliteFileWriter& key, const Card& card, const ExportCardState&) {
                                   return key.AddIntegerKey({card.id, card.id});
                               });
         }},
        {9,
         [&](auto& own) {
             std::vector<uint32_t> order = ScheduleOrder(cards);
             return WriteIndex(
                 own, cards, &order,
                 [](SqliteFileWriter& key, const Card& card, const ExportCardState& state) {
                     return key.AddIntegerKey({card.deck, state.queue, state.due, card.id});
                 });
         }},
        {11,
         [&](auto& own) {
             std::vector<uint32_t> order = ChecksumOrder(cards);
             return WriteIndex(own, cards, &order,
                               [](SqliteFileWriter& key, const Card& card, const ExportCardState&) {
                                   return key.AddIntegerKey({card.checksum, card.id});
                               });
         }},
    };
    std::vector<std::function<void()>> jobs;
    for (Tree& tree : trees) {
        jobs.push_back([&tree, pageSize = writer.PageSize()] {
            SqliteFileWriter own(
                pageSize,
                [&tree](std::string_view pages, const uint32_t*) {
                    tree.pages += pages;
                    return true;
                },
                true);
            uint32_t root = tree.fill(own);
            tree.root = root != 0 && own.Flush() ? root : 0;
        });
    }
    // The cards table on this thread meanwhile.
    bool cardsWritten = true;
    jobs.push_back([&] {
        writer.BeginTable();
        for (CardRun& run : cardRuns) {
            if (run.made) {
                cardsWritten = writer.AppendLeaves(run.leaves.bytes, run.leaves.keys,
                                                   check ? &run.leaves.check : nullptr);
                run.leaves = SealedPart(); // its memory back at once
            }
            for (size_t i = run.from; i < run.to && cardsWritten; ++i) {
                const Card& card = cards[i];
                CardRecord(record, card.id, card.deck, ExportStateFor(card.score, int64_t(i) + 1),
                           now);
                cardsWritten = writer.AddRow(card.id, record.Bytes());
            }
            if (!cardsWritten)
                return;
        }
        roots[2] = writer.EndTree();
    });
    RunSideBySide(jobs);
    if (!cardsWritten)
        return ExportDatabase::Failed;
    for (Tree& tree : trees) {
        roots[tree.slot] = tree.root != 0 ? writer.AppendTree(tree.pages, tree.root) : 0;
        tree.pages = std::string(); // its memory back at once
    }

    size_t slot = 0;
    for (const ExportSchemaObject& object : ExportTables)
        writer.AddSchema(object.type, object.name, object.table, roots[slot++], object.sql);
    for (const ExportSchemaObject& object : ExportIndexes)
        writer.AddSchema(object.type, object.name, object.table, roots[slot++], object.sql);
    return std::find(std::begin(roots), std::end(roots), 0u) == std::end(roots) &&
                   writer.Finish(firstPage)
               ? ExportDatabase::Written
               : ExportDatabase::Failed;
}
