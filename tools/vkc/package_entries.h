#pragma once
// A deck package read into the entries it gives a course: the newest database it holds taken
// out of the ZIP archive (and out of zstd) into a private copy in memory, its notes rendered
// through their card templates and made plain text, each in the lesson of its first card's
// deck. The entries are given one by one, so that an import can write them out as they come.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <functional>
#include <memory>

#include "platform/system/heap.h"

class PackageCollection;

// One entry as it comes from a note; the views hold until the next entry.
struct PackageEntry {
    std::string_view lesson; // the deck's full name, cut to what a lesson name holds
    std::string_view a;
    std::string_view b;
    int32_t score = 0;
    int64_t note = 0; // the id of the note it comes from, for messages
};

// A note that gives no entry, and why.
struct SkippedNote {
    int64_t id = 0;
    std::string why;
};

// Scores from the state of a card: never reviewed 0, reviewed 50, reviewed with an interval of
// MatureDays days or more 100. A note tagged ScoreTag followed by a whole number keeps that
// score instead, which is how an exported course keeps scores that no card state stands for.
constexpr int32_t MatureDays = 21;
constexpr std::string_view ScoreTag = "varnok-score:";

class PackageNotes {
public:
    PackageNotes();
    ~PackageNotes();
    PackageNotes(const PackageNotes&) = delete;
    PackageNotes& operator=(const PackageNotes&) = delete;

    // Opens the package at path and its database; false, with problem saying why, when it is
    // no deck package or is damaged.
    bool Open(const std::string& path, std::string& problem);

    // Gives take the entries of the notes in the order of their ids (on a thread of its own,
    // while the notes after them are read), and skipped the notes that give none. fields:
    // "NAME,NAME" (names or numbers counted from 1) to take A and B from two fields instead of the
    // card templates; empty for the templates. False, with problem, when the database turns out
    // damaged on the way.
    bool ForEachEntry(std::string_view fields, const std::function<void(const PackageEntry&)>& take,
                      std::vector<SkippedNote>& skipped, std::string& problem);

private:
    // The database's bytes: inflated straight into a block of pages, else read into a string.
    platform::MappedBlock block_;
    size_t blockBytes_ = 0;
    std::string database_;
    std::unique_ptr<PackageCollection> collection_;
};
