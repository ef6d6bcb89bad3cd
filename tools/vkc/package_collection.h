#pragma once
// The SQLite database inside a deck package, read-only: its note types and decks in either
// layout (JSON in the `col` row, or tables of their own with protobuf settings), then its notes
// with their cards.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

struct sqlite3;

struct PackageTemplate {
    std::string name;
    std::string question;
    std::string answer;
};

struct PackageNoteType {
    std::string name;
    bool cloze = false;
    std::vector<std::string> fields;
    std::vector<PackageTemplate> templates;
};

struct PackageCard {
    int64_t deck = 0; // the home deck of a card in a filtered deck
    int32_t ord = 0;
    int32_t type = 0; // 0 new, 1 learning, 2 review, 3 relearning
    int32_t interval = 0;
};

struct PackageNote {
    int64_t id = 0;
    int64_t typeId = 0;
    std::string_view tags;
    std::string_view fields;               // all values joined by 0x1F
    const std::vector<PackageCard>& cards; // ascending ord
};

class PackageCollection {
public:
    PackageCollection() = default;
    ~PackageCollection();
    PackageCollection(const PackageCollection&) = delete;
    PackageCollection& operator=(const PackageCollection&) = delete;

    // Opens the database held in the size bytes at data (an SQLite file, which must outlive
    // this object) read-only in memory, and reads its note types and decks. False, with
    // problem saying why, when it is no database of a deck package or is damaged.
    bool Open(char* data, size_t size, std::string& problem);

    const std::unordered_map<int64_t, PackageNoteType>& NoteTypes() const { return noteTypes_; }
    // The deck's full name, levels joined by "::"; empty for a deck the package lacks.
    std::string_view DeckName(int64_t deck) const;

    // Calls visit for each note in the order of its id; false, with problem, when the database
    // turns out damaged on the way.
    bool ForEachNote(const std::function<void(const PackageNote&)>& visit, std::string& problem);

private:
    bool ReadOlderLayout(std::string& problem);
    bool ReadNewerLayout(std::string& problem);
    // The root page of a table and the places of the columns named in wanted (-1 for the id
    // that is its rowid); false when the table is missing, lacks one, or is of a kind that
    // only SQLite reads.
    bool FindTable(const char* name, const std::vector<std::string>& wanted, uint32_t& root,
                   std::vector<int>& columns);
    bool ScanNotes(const std::function<void(const PackageNote&)>& visit);
    std::string Failure() const;

    sqlite3* db_ = nullptr;
    std::string_view database_;
    std::unordered_map<int64_t, PackageNoteType> noteTypes_;
    std::unordered_map<int64_t, std::string> decks_;
};
