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
#include "tools/vkc/line_input.h"

// A line of a piece: an entry made ready, or (record NoRecord) a record that the importer
// reads itself, the bytes of the piece that lessonAt and lessonSize give. Its line counts from
// the piece's first line (0).
using PieceLine = PreparedEntry;
constexpr uint32_t NoRecord = ~uint32_t(0);

struct Piece {
    platform::MappedBlock block; // holds text
    std::string_view text;       // whole lines (at the input's end, all that is left)
    bool last = false;
    // Made by the threads:
    std::vector<PieceLine> lines; // in their order; blank lines left out
    RecordRoom records;           // the records of the entries made ready
    int32_t lineCount = 0;        // the lines of text
    bool whole = false;      // false: a quoted field is open at text's end (or text is too long
                             // for PieceLine), nothing made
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

// Reads the pieces of an input on a thread of its own, a few ahead, and has them made ready on
// others; the importer takes them in order.
class PieceThreads {
public:
    // Starts threads to make pieces (at most the given number) and one to read them; none when
    // none can be started, and the pieces are then read and made as they are asked for. The
    // input is the threads' until the last piece has been taken (or the threads have ended).
    PieceThreads(LineInput& input, const PieceLayout& layout, int threads);
    ~PieceThreads();
    PieceThreads(const PieceThreads&) = delete;
    PieceThreads& operator=(const PieceThreads&) = delete;

    // The threads that one import of a large input uses on this processor: 0 for none.
    static int Wanted();

    // The next piece, made; null after the last.
    Piece* Next();
    // The oldest piece from Next is done with: its room may take a later one. At most
    // HeldPieces may be held at a time.
    void Release();
    static constexpr size_t HeldPieces = 3;

private:
    static void* Read(void* self);
    static void* Make(void* self);
    void Fill(Piece& piece);

    LineInput& input_;
    PieceLayout layout_;
    std::vector<Piece> pieces_; // taking turns
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<Piece*> queue_; // read, not yet taken to be made, the oldest first
    size_t read_ = 0;           // pieces read
    size_t handed_ = 0;         // pieces handed out by Next
    size_t released_ = 0;       // pieces done with
    bool readAll_ = false;
    bool stop_ = false;
    std::vector<pthread_t> makers_;
    pthread_t reader_{};
    bool reading_ = false;
    std::unique_ptr<EntryPreparer> own_; // where no thread makes the pieces
};
