#pragma once
// A deck package read into the entries it gives a course: the newest database it holds taken
// out of the ZIP archive (and out of zstd) into a private copy in memory, its notes rendered
// through their card templates and made plain text, grouped by the deck of their first card.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

struct PackageEntry {
    std::string a;
    std::string b;
    int32_t score = 0;
    int64_t note = 0; // the id of the note it comes from, for messages
};

struct PackageLesson {
    std::string name; // the deck's full name, cut to what a lesson name holds
    std::vector<PackageEntry> entries;
};

// A note that gives no entry, and why.
struct SkippedNote {
    int64_t id = 0;
    std::string why;
};

struct PackageEntries {
    std::vector<PackageLesson> lessons; // in the order of their first note
    std::vector<SkippedNote> skipped;
};

// Scores from the state of a card: never reviewed 0, reviewed 50, reviewed with an interval of
// MatureDays days or more 100. A note tagged ScoreTag followed by a whole number keeps that
// score instead, which is how an exported course keeps scores that no card state stands for.
constexpr int32_t MatureDays = 21;
constexpr std::string_view ScoreTag = "varnok-score:";

// fields: "NAME,NAME" (names or numbers counted from 1) to take A and B from two fields
// instead of the card templates; empty for the templates.
bool ReadPackageEntries(const std::string& path, std::string_view fields, PackageEntries& result,
                        std::string& problem);
