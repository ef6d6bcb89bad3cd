#pragma once
// Small deck packages of each generation, made in the test with SQLite, the ZIP library and
// zstd: note types, decks, notes and cards as rows, in the older layout (JSON in `col`) or the
// newer one (tables of their own with protobuf settings).

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

struct FixtureType {
    int64_t id;
    std::string name;
    bool cloze;
    std::vector<std::string> fields;
    std::vector<std::pair<std::string, std::string>> templates; // question, answer
};

struct FixtureDeck {
    int64_t id;
    std::string name; // levels joined by "::"
    bool filtered = false;
};

struct FixtureNote {
    int64_t id;
    int64_t type;
    std::vector<std::string> fields;
    std::string tags = "";
};

struct FixtureCard {
    int64_t note;
    int64_t deck;
    int32_t ord = 0;
    int32_t type = 0; // 0 new, 2 review
    int32_t interval = 0;
    int64_t homeDeck = 0; // odid: the home deck of a card in a filtered deck
};

struct FixtureCollection {
    std::vector<FixtureType> types;
    std::vector<FixtureDeck> decks;
    std::vector<FixtureNote> notes;
    std::vector<FixtureCard> cards;
};

enum class Generation { Oldest, Plain21, Zstd21b };

// The bytes of an SQLite database of the collection in the older or the newer layout.
std::string OlderDatabase(const FixtureCollection& collection);
std::string NewerDatabase(const FixtureCollection& collection);

// A ZIP archive of the members, in order; stored or deflated.
std::string ZipArchive(const std::vector<std::pair<std::string, std::string>>& members,
                       bool deflate = true);

// One zstd frame of bytes that does not declare its size, as the newest packages write them.
std::string ZstdFrame(const std::string& bytes);

// A whole package of the generation: its database, the upgrade-notice database beside it for
// the newer two, the media map and the meta member where that generation has them.
std::string Package(const FixtureCollection& collection, Generation generation);

// The database after sql has run on it.
std::string ChangedDatabase(const std::string& database, const std::string& sql);

// An SQLite database read back: the rows of a query, columns joined by '|'.
std::vector<std::string> QueryRows(const std::string& database, const std::string& sql);

// The members of a ZIP archive by name; empty when it cannot be read.
std::vector<std::pair<std::string, std::string>> ZipMembers(const std::string& archive);
