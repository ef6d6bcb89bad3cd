#pragma once
// The plain records of a large import made ready on several threads: each piece of whole lines
// is split, its entries' texts checked, decoded into their records and fingerprinted on a
// thread of its own, while the importer takes the pieces made before in their order. What must
// go in order (the lessons, the entries held before, the repeats, the reports) stays the
// importer's.

#include <pthread.h>

#include <condition_variable>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/system/heap.h"
#include "tools/vkc/import_entries.h"
#include "tools/vkc/import_header.h"

// A line of a piece: an entry made ready, or a record that the importer reads itself.
struct PieceLine {
    static constexpr size_t NoRecord = ~size_t(0);
    PreparedEntry entry;     // entry.line counts from the piece's first line (0); entry.record
                             // is NoRecord for a record left to the importer
    std::string_view record; // that record's text
};

struct Piece {
    platform::MappedBlock block; // holds text
    std::string_view text;       // whole lines (at the input's end, all that is left)
    bool last = false;
    // Made by the threads:
    std::vector<PieceLine> lines; // in their order; blank lines left out
    RecordRoom records;
    int32_t lineCount = 0;   // the lines of text
    bool whole = false;      // false: a quoted field is open at text's end, nothing made
    bool mayHoldNul = false; // as EntryImporter::SetPiece finds
    bool done = false;
};

struct PieceLayout {
    std::string separator;
    ImportColumns columns;
    bool html = false;
    DuplicateRule duplicates = DuplicateRule::Skip;
};

// Splits text (whole lines, from a record's start) into piece.lines: what the threads do, here
// to be run on its own (for the tests).
void PreparePiece(Piece& piece, const PieceLayout& layout, EntryPreparer& preparer);

class PieceThreads {
public:
    // Starts threads (at most the given number); none when none can be started.
    PieceThreads(const PieceLayout& layout, int threads);
    ~PieceThreads();
    PieceThreads(const PieceThreads&) = delete;
    PieceThreads& operator=(const PieceThreads&) = delete;

    // The threads that one import of a large input uses on this processor: 0 for none.
    static int Wanted();

    int Count() const { return int(threads_.size()); }
    // Has piece made on a thread (at once, here, when there are none).
    void Submit(Piece& piece);
    // Waits until piece is made.
    void Wait(Piece& piece);

private:
    static void* Run(void* self);

    PieceLayout layout_;
    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable done_;
    std::vector<Piece*> queue_; // submitted, not yet taken, the oldest first
    size_t taken_ = 0;
    bool stop_ = false;
    std::vector<pthread_t> threads_;
    std::unique_ptr<EntryPreparer> own_; // for the pieces made here
};
