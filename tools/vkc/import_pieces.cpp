#include "tools/vkc/import_pieces.h"

#include <algorithm>
#include <cstdlib>

#include "tools/vkc/delimited.h"

void PreparePiece(Piece& piece, const PieceLayout& layout, EntryPreparer& preparer) {
    piece.lines.clear();
    piece.records.Clear();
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
        line.entry.line = reader.Line();
        size_t count = reader.FieldCount();
        auto field = [&](int32_t column) {
            return column >= 0 && size_t(column) < count ? reader.Field(size_t(column))
                                                         : std::string_view();
        };
        if (count >= needed && !(count == 1 && IsCategoryLine(reader.Field(0))) &&
            preparer.Prepare(
                {field(columns.a), field(columns.b), field(columns.lesson), field(columns.score)},
                piece.records, line.entry))
            continue;
        line.entry.record = PieceLine::NoRecord;
        line.record =
            piece.text.substr(reader.RecordStart(), reader.RecordEnd() - reader.RecordStart());
    }
}

PieceThreads::PieceThreads(const PieceLayout& layout, int threads) : layout_(layout) {
    for (int i = 0; i < threads; ++i) {
        pthread_t thread;
        if (::pthread_create(&thread, nullptr, &PieceThreads::Run, this) != 0)
            break;
        threads_.push_back(thread);
    }
}

PieceThreads::~PieceThreads() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    work_.notify_all();
    for (pthread_t thread : threads_)
        ::pthread_join(thread, nullptr);
}

int PieceThreads::Wanted() {
    cpu_set_t cpus;
    CPU_ZERO(&cpus);
    if (::pthread_getaffinity_np(::pthread_self(), sizeof cpus, &cpus) != 0)
        return 0;
    // The importer's own thread takes the pieces in order and writes the file; beyond a few
    // threads it is that thread that sets the pace, and more would only take memory.
    int MostThreads = getenv("VKC_THREADS") ? atoi(getenv("VKC_THREADS")) : 4;
    return std::min(CPU_COUNT(&cpus) - 1, MostThreads);
}

void PieceThreads::Submit(Piece& piece) {
    piece.done = false;
    if (threads_.empty()) {
        if (own_ == nullptr)
            own_ = std::make_unique<EntryPreparer>(layout_.html, layout_.duplicates);
        PreparePiece(piece, layout_, *own_);
        piece.done = true;
        return;
    }
    {
        std::lock_guard lock(mutex_);
        queue_.push_back(&piece);
    }
    work_.notify_one();
}

void PieceThreads::Wait(Piece& piece) {
    std::unique_lock lock(mutex_);
    done_.wait(lock, [&] { return piece.done; });
}

void* PieceThreads::Run(void* self) {
    auto* threads = static_cast<PieceThreads*>(self);
    EntryPreparer preparer(threads->layout_.html, threads->layout_.duplicates);
    std::unique_lock lock(threads->mutex_);
    for (;;) {
        threads->work_.wait(
            lock, [threads] { return threads->stop_ || threads->taken_ < threads->queue_.size(); });
        if (threads->stop_)
            return nullptr;
        Piece* piece = threads->queue_[threads->taken_++];
        if (threads->taken_ == threads->queue_.size()) {
            threads->queue_.clear();
            threads->taken_ = 0;
        }
        lock.unlock();
        PreparePiece(*piece, threads->layout_, preparer);
        lock.lock();
        piece->done = true;
        threads->done_.notify_all();
    }
}
