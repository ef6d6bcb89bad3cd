#pragma once
// Writes blocks to a file from a thread of its own, in the order they are handed over, so that
// the thread that fills them goes on with the next meanwhile: for a writer whose own thread is
// the one that sets the pace. Without a thread (the system would not start one) each block is
// written at once as it is handed over.

#include "platform/system/file.h"
#include "platform/system/heap.h"

#include <condition_variable>
#include <cstddef>
#include <functional>
#include <mutex>
#include <pthread.h>
#include <vector>

namespace platform {

class BackgroundWrite {
public:
    // blocks of blockSize bytes take turns; written is called (on the writing thread) with the
    // size of each write done.
    BackgroundWrite(FileHandle file, size_t blockSize, size_t blocks,
                    std::function<void(size_t)> written);
    // Finishes, if that was not done.
    ~BackgroundWrite();
    BackgroundWrite(const BackgroundWrite&) = delete;
    BackgroundWrite& operator=(const BackgroundWrite&) = delete;

    // A block to fill: one not handed over yet, or one the thread has written (waiting for it
    // when all are under way). Null when none can be had.
    uint8_t* Block();
    // Hands the block from Block over, its first bytes filled.
    void Hand(size_t bytes);
    // Hands over bytes elsewhere, to be written in their turn; they must stay where they are
    // until Written(Handed()) (asked after this) is true.
    void HandBytes(const uint8_t* bytes, size_t count);
    // How many blocks and bytes have been handed over so far.
    uint64_t Handed() const { return handed_; }
    // Whether the first count of them are written; waits for it when wait is set.
    bool Written(uint64_t count, bool wait);
    // Waits until every block handed over is written; false when a write failed.
    bool Wait();
    // Wait, then ends the thread.
    bool Finish();

private:
    static void* Run(void* self);
    bool Write(const uint8_t* bytes, size_t count);

    struct Full {
        const uint8_t* data;
        size_t size;
        bool own; // a block of blocks_
    };

    FileHandle file_;
    size_t blockSize_;
    size_t most_;
    std::function<void(size_t)> written_;
    std::vector<MappedBlock> blocks_;
    std::vector<uint8_t*> free_;
    std::vector<Full> full_; // handed over, the oldest first
    uint8_t* filling_ = nullptr;
    bool writing_ = false;
    uint64_t handed_ = 0; // the filling thread's
    uint64_t done_ = 0;   // written, under mutex_
    std::mutex mutex_;
    std::condition_variable changed_;
    bool stop_ = false;
    bool failed_ = false;
    bool threaded_ = false;
    pthread_t thread_{};
};

} // namespace platform
