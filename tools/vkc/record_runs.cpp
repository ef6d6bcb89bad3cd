#include "tools/vkc/record_runs.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "files/course_runs.h"
#include "platform/system/file.h"
#include "platform/system/heap.h"

namespace {

// More threads than this made the dump no faster on 15 processors shared with other work: the
// letters' code is limited by the memory more than by the processors, and each thread's
// buffers are new memory to be mapped.
constexpr unsigned MostThreads = 8;

// About half a millisecond of waiting before a thread sleeps.
constexpr int SpinsBeforeSleep = 20000;

unsigned ThreadsToStart(const RunSplit& split) {
    if (split.threads >= 0)
        return unsigned(split.threads);
    cpu_set_t usable;
    CPU_ZERO(&usable);
    unsigned processors = 1;
    if (::pthread_getaffinity_np(::pthread_self(), sizeof usable, &usable) == 0)
        processors = unsigned(CPU_COUNT(&usable));
    return std::min(processors, MostThreads + 1) - 1;
}

// One chunk of the file on its way: its bytes, from chunkBytes * index on (more when a record
// goes past its end), the run of records that start in it, and the lines made of them.
struct Slot {
    // Free: no chunk; Read: the chunk's bytes are there (and followed); Cut: its run is known;
    // Made: its lines are ready; Stopped: the pool ends.
    enum Stage : int { Free, Read, Cut, Made, Stopped };

    platform::MappedBlock input;
    size_t held = 0;
    bool atEnd = false; // nothing follows held: the file ends, or cannot be read further
    RecordTrail trail;  // followed by the thread that read the chunk
    bool followed = false;
    RecordCutter::Run run;
    bool haveLesson = false;
    std::vector<uint8_t> lesson; // its units and the read-ahead behind them
    size_t lessonLength = 0;
    std::unique_ptr<OutBuffer> lines;
    std::unique_ptr<RunWriter> writer;
    std::atomic<int> stage = Free;
};

void MakeLines(Slot& slot) {
    if (!slot.writer->Writes())
        return;
    StoredText lesson{slot.lesson.data(), slot.lessonLength};
    slot.writer->Resume(slot.haveLesson ? &lesson : nullptr);
    PassRun(*slot.writer, slot.input.Data() + slot.run.begin, slot.run.end - slot.run.begin,
            slot.haveLesson);
}

class RunPool;

// The threads of the reads of the process, kept between reads: starting a thread takes long,
// and the text export reads the file twice. Each new one starts two more, so that the calling
// thread starts one only and the chunks are read meanwhile.
class ReadThreads {
public:
    static ReadThreads& Get() {
        static ReadThreads threads;
        return threads;
    }
    ~ReadThreads() {
        {
            std::lock_guard lock(mutex_);
            quitting_ = true;
        }
        changed_.notify_all();
        // In the order of starting: a thread's own are started (or not) once it is joined.
        for (Thread& thread : threads_)
            if (thread.started)
                ::pthread_join(thread.thread, nullptr);
    }

    // Has count threads (started as needed) work on the pool; false when none could start.
    bool Begin(RunPool* pool, unsigned count);
    // Waits until every thread that worked on the pool has left it.
    void End() {
        std::unique_lock lock(mutex_);
        pool_ = nullptr;
        changed_.wait(lock, [this] { return active_ == 0; });
    }

private:
    struct Thread {
        pthread_t thread{};
        ReadThreads* owner = nullptr;
        unsigned index = 0;
        bool started = false; // guarded by mutex_
    };

    void Spawn(unsigned index) {
        {
            std::lock_guard lock(mutex_);
            if (index >= wanted_ || index >= threads_.size() || threads_[index].started ||
                quitting_)
                return;
            threads_[index].started = true; // no other starts it meanwhile
        }
        Thread& thread = threads_[index];
        thread.owner = this;
        thread.index = index;
        if (::pthread_create(&thread.thread, nullptr, &ReadThreads::Run, &thread) != 0) {
            std::lock_guard lock(mutex_);
            thread.started = false;
        }
    }

    static void* Run(void* start);

    std::array<Thread, MostThreads> threads_;
    std::mutex mutex_;
    std::condition_variable changed_;
    RunPool* pool_ = nullptr; // the pool to work on, while it takes threads
    unsigned wanted_ = 0;     // threads the pool takes
    uint64_t generation_ = 0; // pools begun
    unsigned active_ = 0;     // threads working on a pool
    bool quitting_ = false;
};

// The threads read the chunks side by side and follow their records from a guessed start;
// whichever finds the next chunk in file order read cuts it (quick, since the trail saves
// looking at its records), and the thread that read a chunk makes its lines once it is cut.
// The calling thread writes the lines out in file order.
class RunPool {
public:
    RunPool(platform::FileHandle file, const RunSplit& split, const RunWriterMaker& make,
            OutBuffer& out, CourseRecordSink& main)
        : file_(file), split_(split), chunkBytes_(split.chunkBytes), make_(make), out_(out),
          main_(main) {}
    ~RunPool() { Stop(); }
    RunPool(const RunPool&) = delete;
    RunPool& operator=(const RunPool&) = delete;

    ReadResult Read() {
        int64_t size = 0;
        if (platform::FileSize(file_, &size) &&
            uint64_t(size) > std::max(chunkBytes_, split_.aloneBytes)) {
            wanted_ = ThreadsToStart(split_);
            if (wanted_ > 0)
                Start();
        }
        if (!threaded_) {
            for (size_t chunk = 0; cut_ == RecordCutter::Cut::More; ++chunk) {
                Slot& slot = *slots_[chunk % slots_.size()];
                if (!Ready(slot))
                    return ReadResult::Failed;
                ReadChunk(slot, chunk);
                Cut(slot, chunk);
                MakeLines(slot);
                Send(slot);
            }
        } else {
            const size_t count = slots_.size();
            for (size_t chunk = 0;; ++chunk) {
                Slot& slot = *slots_[chunk % count];
                auto beyond = [&] { return chunk > last_.load(std::memory_order_acquire); };
                Await([&] { return slot.stage.load() == Slot::Made || beyond(); });
                if (slot.stage.load(std::memory_order_acquire) != Slot::Made)
                    break;
                Send(slot);
                slot.stage.store(Slot::Free, std::memory_order_relaxed);
                sent_.store(chunk + 1);
                Wake();
            }
        }
        return cut_ == RecordCutter::Cut::Loaded ? ReadResult::Loaded : ReadResult::Failed;
    }

private:
    // Waits until done() holds, spinning first: a chunk's turn comes within a fraction of a
    // millisecond, and a sleeping thread took longer than that to wake (shorter spins made the
    // dump slower). Whoever changes what done() looks at calls Wake() after the change.
    template <typename Done>
    void Await(Done done) {
        for (int spin = 0; spin < SpinsBeforeSleep; ++spin) {
            if (done())
                return;
#if defined(__x86_64__)
            __builtin_ia32_pause();
#endif
        }
        std::unique_lock lock(sleep_);
        sleepers_.fetch_add(1);
        while (!done())
            woken_.wait(lock);
        sleepers_.fetch_sub(1);
    }
    // A sleeper counted before the change sees it or is woken; one counted after sees it.
    void Wake() {
        if (sleepers_.load() > 0) {
            { std::lock_guard lock(sleep_); }
            woken_.notify_all();
        }
    }
    void SetStage(Slot& slot, Slot::Stage stage) {
        slot.stage.store(stage);
        Wake();
    }

    // Gives the slot its buffers when first used; false when there is no memory for them.
    bool Ready(Slot& slot) {
        if (slot.writer == nullptr) {
            slot.input =
                platform::MappedBlock(chunkBytes_ + LargestRecordBytes + StoredText::ReadAhead);
            slot.lines = std::make_unique<OutBuffer>(nullptr, chunkBytes_ + chunkBytes_ / 2);
            slot.writer = make_(*slot.lines);
        }
        return slot.input.Data() != nullptr;
    }

    // Reads the bytes of the chunk from its start on: chunkBytes, fewer at the file's end.
    void ReadChunk(Slot& slot, size_t chunk) {
        slot.held = 0;
        slot.atEnd = false;
        slot.followed = false;
        Extend(slot, chunk, chunkBytes_);
    }
    void Extend(Slot& slot, size_t chunk, size_t size) {
        size_t done = 0;
        if (!platform::ReadFileAt(file_, int64_t(chunk * chunkBytes_ + slot.held),
                                  slot.input.Data() + slot.held, size - slot.held, &done))
            slot.atEnd = true; // a file that cannot be read further ends here, as it would
        slot.held += done;
        if (slot.held < size)
            slot.atEnd = true;
    }

    // Cuts the run of records that start in the chunk, reading on past its end for the last
    // one. One thread at a time, in file order.
    void Cut(Slot& slot, size_t chunk) {
        slot.haveLesson = cutter_.HaveLesson();
        if (slot.haveLesson) {
            StoredText lesson = cutter_.Lesson();
            slot.lesson.assign(lesson.units,
                               lesson.units + lesson.length * 2 + StoredText::ReadAhead);
            slot.lessonLength = lesson.length;
        }
        slot.run = cutter_.Take(main_, slot.input.Data(), entry_, chunkBytes_, slot.held,
                                slot.atEnd, cut_, slot.followed ? &slot.trail : nullptr);
        while (cut_ == RecordCutter::Cut::More && slot.run.end < chunkBytes_) {
            // A record that goes on past the chunk's bytes, or the file's end.
            Extend(slot, chunk, std::max(slot.held, slot.run.end + cutter_.Wanted()));
            RecordCutter::Run more = cutter_.Take(main_, slot.input.Data(), slot.run.end,
                                                  chunkBytes_, slot.held, slot.atEnd, cut_);
            slot.run.end = more.end;
        }
        entry_ = slot.run.end - std::min(slot.run.end, chunkBytes_);
    }

    // Cuts the chunks that are read, in file order, unless another thread is at it. A chunk
    // read by a thread that found it busy is not left uncut: either the look after letting go
    // sees it read, or that thread's try comes after the letting go and succeeds (the stages
    // and cutting_ change in one order for all threads).
    void CutWhatIsRead() {
        const size_t count = slots_.size();
        for (;;) {
            if (cutting_.exchange(true))
                return;
            for (size_t chunk = cutNext_.load(); cut_ == RecordCutter::Cut::More; ++chunk) {
                Slot& slot = *slots_[chunk % count];
                if (slot.stage.load() != Slot::Read)
                    break;
                Cut(slot, chunk);
                if (cut_ != RecordCutter::Cut::More)
                    last_.store(chunk);
                cutNext_.store(chunk + 1);
                SetStage(slot, Slot::Cut);
            }
            cutting_.store(false);
            if (last_.load() != SIZE_MAX ||
                slots_[cutNext_.load() % count]->stage.load() != Slot::Read)
                return;
        }
    }

    void Send(Slot& slot) {
        out_.WriteThrough(slot.lines->Pending());
        slot.lines->Clear();
    }

    void Start() {
        slots_.clear();
        // Two chunks a thread and a few more: a thread that finds its chunk's turn late, or the
        // calling thread late to write, holds up no other.
        for (unsigned i = 0; i < 2 * wanted_ + 2; ++i) {
            slots_.push_back(std::make_unique<Slot>());
            if (!Ready(*slots_.back()))
                return;
        }
        threaded_ = ReadThreads::Get().Begin(this, wanted_);
    }

    void Stop() {
        stopping_.store(true);
        for (auto& slot : slots_)
            slot->stage.store(Slot::Stopped);
        { std::lock_guard lock(sleep_); }
        woken_.notify_all();
        if (threaded_)
            ReadThreads::Get().End();
    }

public:
    // One thread's share of the read: chunks until the end, or until the pool stops.
    void Work() {
        RunPool* pool = this;
        const size_t count = pool->slots_.size();
        for (;;) {
            const size_t chunk = pool->next_.fetch_add(1);
            // The chunk's slot is free once the lines of the chunk before in it are written.
            pool->Await(
                [&] { return chunk < pool->sent_.load() + count || pool->stopping_.load(); });
            if (pool->stopping_.load() || chunk > pool->last_.load())
                break;
            Slot& slot = *pool->slots_[chunk % count];
            pool->ReadChunk(slot, chunk);
            if (chunk > 0) {
                FollowRecords(slot.input.Data(), pool->chunkBytes_, slot.held, slot.trail);
                slot.followed = true;
            }
            int free = Slot::Free;
            if (!slot.stage.compare_exchange_strong(free, Slot::Read))
                break; // stopped
            pool->CutWhatIsRead();
            pool->Await([&] { return slot.stage.load() >= Slot::Cut; });
            if (slot.stage.load() != Slot::Cut)
                break;
            MakeLines(slot);
            pool->SetStage(slot, Slot::Made);
        }
    }

private:
    const platform::FileHandle file_;
    const RunSplit split_;
    const size_t chunkBytes_;
    unsigned wanted_ = 0; // threads to start
    const RunWriterMaker& make_;
    OutBuffer& out_;
    CourseRecordSink& main_;
    std::vector<std::unique_ptr<Slot>> slots_ = [] {
        std::vector<std::unique_ptr<Slot>> one;
        one.push_back(std::make_unique<Slot>());
        return one;
    }();
    bool threaded_ = false; // threads work on it
    // The cut, by one thread at a time (cutting_ held), in file order.
    RecordCutter cutter_;
    RecordCutter::Cut cut_ = RecordCutter::Cut::More;
    size_t entry_ = 0; // where the next chunk's first record starts in it
    std::atomic<bool> cutting_ = false;
    std::atomic<size_t> cutNext_ = 0;
    std::atomic<size_t> last_ = SIZE_MAX; // the chunk the read ends in, once it is cut
    std::atomic<size_t> next_ = 0;        // chunks taken by a thread
    std::atomic<size_t> sent_ = 0;        // chunks written out
    std::atomic<bool> stopping_ = false;
    std::mutex sleep_;
    std::condition_variable woken_;
    std::atomic<int> sleepers_ = 0;
};

bool ReadThreads::Begin(RunPool* pool, unsigned count) {
    count = std::min<unsigned>(count, MostThreads);
    {
        std::lock_guard lock(mutex_);
        pool_ = pool;
        wanted_ = count;
        ++generation_;
    }
    changed_.notify_all();
    // The first read starts the first thread, which starts the others; a later read that
    // takes more threads than the earlier ones starts the missing ones itself.
    bool first;
    {
        std::lock_guard lock(mutex_);
        first = !threads_[0].started;
    }
    if (first)
        Spawn(0);
    else
        for (unsigned i = 1; i < count; ++i)
            Spawn(i);
    std::lock_guard lock(mutex_);
    if (count > 0 && threads_[0].started)
        return true;
    pool_ = nullptr; // none to work on it
    return false;
}

void* ReadThreads::Run(void* start) {
    Thread& self = *static_cast<Thread*>(start);
    ReadThreads& owner = *self.owner;
    owner.Spawn(2 * self.index + 1);
    owner.Spawn(2 * self.index + 2);
    uint64_t seen = 0;
    std::unique_lock lock(owner.mutex_);
    for (;;) {
        owner.changed_.wait(lock, [&] { return owner.quitting_ || owner.generation_ != seen; });
        if (owner.quitting_)
            return nullptr;
        seen = owner.generation_;
        if (owner.pool_ == nullptr || self.index >= owner.wanted_)
            continue;
        RunPool* pool = owner.pool_;
        ++owner.active_;
        lock.unlock();
        pool->Work();
        lock.lock();
        if (--owner.active_ == 0)
            owner.changed_.notify_all();
    }
}

} // namespace

LoadOutcome WriteCourseRuns(std::string_view file, std::string& reason, CourseRecordSink& main,
                            const RunWriterMaker& make, OutBuffer& out, const RunSplit& split) {
    return LoadCourseFile(
        file, reason,
        [&](platform::FileHandle opened) {
            RunPool pool(opened, split, make, out, main);
            return pool.Read();
        });
}
