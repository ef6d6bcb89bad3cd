#include "tools/vkc/record_runs.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <vector>

#include "files/course_runs.h"
#include "platform/system/file.h"
#include "platform/system/heap.h"

namespace {

// Past this many threads the cutting on the calling thread is what takes the time.
constexpr unsigned MostThreads = 14;

unsigned ThreadsToStart(const RunSplit& split) {
    if (split.threads > 0)
        return split.threads;
    if (getenv("XTHREADS")) return unsigned(atoi(getenv("XTHREADS")));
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
    enum class Stage { Free, Read, Cut, Made };

    platform::MappedBlock input;
    size_t held = 0;
    bool atEnd = false; // nothing follows held: the file ends, or cannot be read further
    RecordTrail trail; // followed by the thread that read the chunk
    bool followed = false;
    RecordCutter::Run run;
    bool haveLesson = false;
    std::vector<uint8_t> lesson; // its units and the read-ahead behind them
    size_t lessonLength = 0;
    std::unique_ptr<OutBuffer> lines;
    std::unique_ptr<RunWriter> writer;
    Stage stage = Stage::Free; // guarded by the pool's mutex
    size_t chunk = 0;
    std::condition_variable cut; // the stage became Cut
};

void MakeLines(Slot& slot) {
    StoredText lesson{slot.lesson.data(), slot.lessonLength};
    slot.writer->Resume(slot.haveLesson ? &lesson : nullptr);
    PassRun(*slot.writer, slot.input.Data() + slot.run.begin, slot.run.end - slot.run.begin,
            slot.haveLesson);
}

// The calling thread cuts the chunks in file order and writes their lines out in that order;
// the other threads read the chunks side by side and make the lines of each once it is cut.
class RunPool {
public:
    RunPool(platform::FileHandle file, const RunSplit& split, const RunWriterMaker& make,
            OutBuffer& out)
        : file_(file), chunkBytes_(getenv("XCHUNK") ? size_t(atoi(getenv("XCHUNK"))) << 10 : split.chunkBytes), wanted_(ThreadsToStart(split)), make_(make),
          out_(out) {}
    ~RunPool() { Stop(); }
    RunPool(const RunPool&) = delete;
    RunPool& operator=(const RunPool&) = delete;

    ReadResult Read(CourseRecordSink& main) {
        int64_t size = 0;
        // A file of one chunk starts no thread.
        if (wanted_ > 0 && platform::FileSize(file_, &size) && uint64_t(size) > chunkBytes_)
            Start();
        RecordCutter cutter;
        RecordCutter::Cut cut = RecordCutter::Cut::More;
        if (threads_.empty() || !threads_[0].started) {
            for (size_t chunk = 0; cut == RecordCutter::Cut::More; ++chunk) {
                Slot& slot = *slots_[chunk % slots_.size()];
                if (!Ready(slot) || (ReadChunk(slot, chunk), !Cut(slot, chunk, cutter, main, cut)))
                    return ReadResult::Failed;
                MakeLines(slot);
                Send(slot);
            }
        } else {
            size_t chunk = 0;
            for (;; ++chunk) {
                Slot& slot = *slots_[chunk % slots_.size()];
                SendUntil(slot, chunk, Slot::Stage::Read);
                bool ok = Cut(slot, chunk, cutter, main, cut);
                {
                    std::lock_guard lock(mutex_);
                    slot.stage = Slot::Stage::Cut;
                }
                slot.cut.notify_one();
                if (!ok) {
                    cut = RecordCutter::Cut::Failed;
                    break;
                }
                if (cut != RecordCutter::Cut::More)
                    break;
            }
            Slot& last = *slots_[chunk % slots_.size()];
            SendUntil(last, chunk, Slot::Stage::Made);
            Send(last);
        }
        return cut == RecordCutter::Cut::Loaded ? ReadResult::Loaded : ReadResult::Failed;
    }

private:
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

    // Reads the bytes of the chunk from its start up to size; short at the file's end.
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
    // one; false when the chunk could not be read.
    bool Cut(Slot& slot, size_t chunk, RecordCutter& cutter, CourseRecordSink& main,
             RecordCutter::Cut& cut) {
        if (slot.input.Data() == nullptr)
            return false;
        slot.haveLesson = cutter.HaveLesson();
        if (slot.haveLesson) {
            StoredText lesson = cutter.Lesson();
            slot.lesson.assign(lesson.units,
                               lesson.units + lesson.length * 2 + StoredText::ReadAhead);
            slot.lessonLength = lesson.length;
        }
        slot.run = cutter.Take(main, slot.input.Data(), entry_, chunkBytes_, slot.held,
                               slot.atEnd, cut, slot.followed ? &slot.trail : nullptr);
        while (cut == RecordCutter::Cut::More && slot.run.end < chunkBytes_) {
            // A record that goes on past the chunk's bytes, or the file's end.
            Extend(slot, chunk, std::max(slot.held, slot.run.end + cutter.Wanted()));
            RecordCutter::Run more = cutter.Take(main, slot.input.Data(), slot.run.end,
                                                 chunkBytes_, slot.held, slot.atEnd, cut);
            slot.run.end = more.end;
        }
        entry_ = slot.run.end - std::min(slot.run.end, chunkBytes_);
        return true;
    }

    // Waits until the chunk's slot reaches the stage, writing out the lines of the chunks
    // before it as they are made.
    void SendUntil(Slot& slot, size_t chunk, Slot::Stage stage) {
        std::unique_lock lock(mutex_);
        for (;;) {
            while (sent_ < chunk && slots_[sent_ % slots_.size()]->stage == Slot::Stage::Made) {
                Slot& done = *slots_[sent_ % slots_.size()];
                lock.unlock();
                Send(done);
                lock.lock();
                done.stage = Slot::Stage::Free;
                ++sent_;
                work_.notify_one();
            }
            if (slot.chunk == chunk && slot.stage == stage)
                return;
            ready_.wait(lock);
        }
    }

    void Send(Slot& slot) {
        out_.WriteThrough(slot.lines->Pending());
        slot.lines->Clear();
    }

    void Start() {
        slots_.clear();
        for (unsigned i = 0; i < wanted_ + 2; ++i) {
            slots_.push_back(std::make_unique<Slot>());
            if (!Ready(*slots_.back()))
                return;
        }
        threads_.resize(wanted_);
        Spawn(0);
    }

    // Starting a thread takes long: each new one starts two more, so that the calling thread
    // starts one only and the chunks are read meanwhile.
    void Spawn(size_t index) {
        if (index >= threads_.size())
            return;
        {
            std::lock_guard lock(mutex_);
            if (stopping_)
                return;
        }
        Thread& thread = threads_[index];
        thread.pool = this;
        thread.index = index;
        thread.started = ::pthread_create(&thread.thread, nullptr, &RunPool::Work, &thread) == 0;
    }

    void Stop() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        work_.notify_all();
        for (auto& slot : slots_)
            slot->cut.notify_all();
        // In the order of starting: a thread's own are started (or not) once it is joined.
        for (Thread& thread : threads_)
            if (thread.started)
                ::pthread_join(thread.thread, nullptr);
    }

    static void* Work(void* start) {
        RunPool* pool = static_cast<Thread*>(start)->pool;
        const size_t index = static_cast<Thread*>(start)->index;
        pool->Spawn(2 * index + 1);
        pool->Spawn(2 * index + 2);
        const size_t count = pool->slots_.size();
        std::unique_lock lock(pool->mutex_);
        for (;;) {
            pool->work_.wait(lock, [pool, count] {
                return pool->stopping_ || pool->next_ < pool->sent_ + count;
            });
            if (pool->stopping_)
                break;
            const size_t chunk = pool->next_++;
            Slot& slot = *pool->slots_[chunk % count];
            lock.unlock();
            pool->ReadChunk(slot, chunk);
            if (chunk > 0) {
                FollowRecords(slot.input.Data(), pool->chunkBytes_, slot.held, slot.trail);
                slot.followed = true;
            }
            lock.lock();
            slot.chunk = chunk;
            slot.stage = Slot::Stage::Read;
            pool->ready_.notify_one();
            slot.cut.wait(lock, [&] { return pool->stopping_ || slot.stage == Slot::Stage::Cut; });
            if (slot.stage != Slot::Stage::Cut)
                break;
            lock.unlock();
            MakeLines(slot);
            lock.lock();
            slot.stage = Slot::Stage::Made;
            pool->ready_.notify_one();
        }
        // The buffers go back to the system on the threads, side by side.
        while (pool->released_ < count) {
            Slot& slot = *pool->slots_[pool->released_++];
            lock.unlock();
            slot.input = platform::MappedBlock();
            slot.writer.reset();
            slot.lines.reset();
            lock.lock();
        }
        return nullptr;
    }

    const platform::FileHandle file_;
    const size_t chunkBytes_;
    const unsigned wanted_;
    const RunWriterMaker& make_;
    OutBuffer& out_;
    std::vector<std::unique_ptr<Slot>> slots_ = [] {
        std::vector<std::unique_ptr<Slot>> one;
        one.push_back(std::make_unique<Slot>());
        return one;
    }();
    size_t entry_ = 0; // where the next chunk's first record starts in it
    struct Thread {
        pthread_t thread{};
        RunPool* pool = nullptr;
        size_t index = 0;
        bool started = false; // set by the thread that starts it
    };
    std::vector<Thread> threads_;
    size_t released_ = 0; // slots whose buffers were given back (guarded by mutex_)
    std::mutex mutex_;
    std::condition_variable work_;  // a slot became free, or the end
    std::condition_variable ready_; // a chunk was read or its lines made
    size_t next_ = 0;               // chunks taken by a thread (guarded by mutex_)
    size_t sent_ = 0;               // chunks written out (guarded by mutex_)
    bool stopping_ = false;
};

} // namespace

LoadOutcome WriteCourseRuns(std::string_view file, std::string& reason, CourseRecordSink& main,
                            const RunWriterMaker& make, OutBuffer& out, const RunSplit& split) {
    return LoadCourseFile(file, reason, [&](platform::FileHandle opened) {
        RunPool pool(opened, split, make, out);
        return pool.Read(main);
    });
}
