#include "tools/vkc/import_pieces.h"

#include <algorithm>

#include "platform/system/processors.h"
#include "tools/vkc/delimited.h"

void PreparePiece(Piece& piece, const PieceLayout& layout, EntryPreparer& preparer) {
    piece.lines.clear();
    piece.records.Clear();
    // The places in the piece and in its records (at most a few times its size) are 32-bit; a
    // longer piece (a line of hundreds of megabytes) is read apart.
    if (piece.text.size() > UINT32_MAX / 8) {
        piece.whole = false;
        return;
    }
    piece.mayHoldNul = preparer.SetPiece(piece.text);
    const ImportColumns& columns = layout.columns;
    const size_t needed = size_t(std::max(columns.a, columns.b) + 1);
    RecordReader reader(piece.text, layout.separator, 0);
    for (;;) {
        RecordReader::Result result = reader.Next();
        if (result == RecordReader::Result::End) {
            piece.lineCount = reader.NextLine();
            piece.whole = true;
            return;
        }
        if (result == RecordReader::Result::Unclosed) {
            piece.lines.clear();
            piece.whole = false;
            return;
        }
        if (reader.Blank())
            continue;
        PieceLine& line = piece.lines.emplace_back();
        line.line = reader.Line();
        size_t count = reader.FieldCount();
        auto field = [&](int32_t column) {
            return column >= 0 && size_t(column) < count ? reader.Field(size_t(column))
                                                         : std::string_view();
        };
        if (count >= needed && !(count == 1 && IsCategoryLine(reader.Field(0))) &&
            preparer.Prepare(
                {field(columns.a), field(columns.b), field(columns.lesson), field(columns.score)},
                piece.records, line))
            continue;
        line.record = NoRecord;
        line.lessonAt = uint32_t(reader.RecordStart());
        line.lessonSize = uint32_t(reader.RecordEnd() - reader.RecordStart());
    }
}

PieceThreads::PieceThreads(LineInput& input, const PieceLayout& layout, int threads)
    : input_(input), layout_(layout) {
    for (int i = 0; i < threads; ++i) {
        pthread_t thread;
        if (::pthread_create(&thread, nullptr, &PieceThreads::Make, this) != 0)
            break;
        makers_.push_back(thread);
    }
    // Enough pieces under way to keep the threads busy while the importer takes the oldest.
    pieces_.resize(makers_.size() + 1 + HeldPieces);
    reading_ =
        !makers_.empty() && ::pthread_create(&reader_, nullptr, &PieceThreads::Read, this) == 0;
    if (!reading_) {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        changed_.notify_all();
        for (pthread_t thread : makers_)
            ::pthread_join(thread, nullptr);
        makers_.clear();
        own_ = std::make_unique<EntryPreparer>(layout_.html, layout_.duplicates);
    }
}

PieceThreads::~PieceThreads() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    changed_.notify_all();
    if (reading_)
        ::pthread_join(reader_, nullptr);
    for (pthread_t thread : makers_)
        ::pthread_join(thread, nullptr);
}

int PieceThreads::Wanted() {
    // The importer's own thread takes the pieces in order; beyond six threads (which pieces of
    // HTML fields, the slowest to make ready, still need) it is that thread that sets the
    // pace, and more would only take memory.
    constexpr int MostThreads = 6;
    // On two cores the threads would take turns with this one and cost more than they give.
    int cores = platform::UsableProcessors();
    return cores < 3 ? 0 : std::min(cores - 1, MostThreads);
}

// The next piece of whole lines from the input, read on, its room handed over.
void PieceThreads::Fill(Piece& piece) {
    piece.last = input_.AtEnd();
    piece.text = input_.Lines();
    input_.Consume(piece.text.size());
    piece.block = input_.HandOver(std::move(piece.block));
    if (!piece.last)
        input_.ReadMore();
}

Piece* PieceThreads::Next() {
    if (!reading_) {
        if (readAll_)
            return nullptr;
        Piece& piece = pieces_[handed_++ % pieces_.size()];
        Fill(piece);
        readAll_ = piece.last;
        PreparePiece(piece, layout_, *own_);
        return &piece;
    }
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] {
        return stop_ || (handed_ < read_ && pieces_[handed_ % pieces_.size()].done) ||
               (readAll_ && handed_ == read_);
    });
    if (handed_ == read_ || stop_)
        return nullptr;
    return &pieces_[handed_++ % pieces_.size()];
}

void PieceThreads::Release() {
    {
        std::lock_guard lock(mutex_);
        ++released_;
    }
    changed_.notify_all();
}

void* PieceThreads::Read(void* self) {
    auto* threads = static_cast<PieceThreads*>(self);
    std::unique_lock lock(threads->mutex_);
    for (;;) {
        threads->changed_.wait(lock, [threads] {
            return threads->stop_ || threads->read_ - threads->released_ < threads->pieces_.size();
        });
        if (threads->stop_)
            return nullptr;
        Piece& piece = threads->pieces_[threads->read_ % threads->pieces_.size()];
        lock.unlock();
        threads->Fill(piece);
        lock.lock();
        piece.done = false;
        threads->queue_.push_back(&piece);
        ++threads->read_;
        threads->readAll_ = piece.last;
        threads->changed_.notify_all();
        if (piece.last)
            return nullptr;
    }
}

void* PieceThreads::Make(void* self) {
    auto* threads = static_cast<PieceThreads*>(self);
    EntryPreparer preparer(threads->layout_.html, threads->layout_.duplicates);
    std::unique_lock lock(threads->mutex_);
    for (;;) {
        threads->changed_.wait(lock,
                               [threads] { return threads->stop_ || !threads->queue_.empty(); });
        if (threads->stop_)
            return nullptr;
        Piece* piece = threads->queue_.front();
        threads->queue_.erase(threads->queue_.begin());
        lock.unlock();
        PreparePiece(*piece, threads->layout_, preparer);
        lock.lock();
        piece->done = true;
        threads->changed_.notify_all();
    }
}
