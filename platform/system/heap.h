#pragma once
// A private heap: blocks carved from large chunks, kept apart from the general heap, all
// released at once when the heap is destroyed. Small blocks come from size-classed free lists
// so that allocating many short texts costs a few instructions each.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class PrivateHeap {
public:
    // initialSize is the size of the first chunk; later chunks grow with the heap.
    explicit PrivateHeap(size_t initialSize);
    ~PrivateHeap();
    PrivateHeap(const PrivateHeap&) = delete;
    PrivateHeap& operator=(const PrivateHeap&) = delete;

    // A block of at least the given size, 8-byte aligned, not zero-filled. Null only when the
    // system has no memory left.
    void* Alloc(size_t bytes);
    // Returns a block of this heap; null is ignored.
    void Free(void* block);
    // Blocks allocated and not yet freed.
    size_t BlockCount() const { return blockCount; }
    // Bytes reserved from the system (chunks and large blocks).
    size_t ReservedBytes() const { return reservedBytes; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct LargeHeader;

    void* AllocLarge(size_t bytes);
    void FreeLarge(void* block);
    void* Carve(size_t total);

    static constexpr size_t kClassCount = 128; // payloads of 8, 16, ... 1024 bytes
    FreeBlock* freeLists[kClassCount] = {};
    std::vector<void*> chunks;
    LargeHeader* largeBlocks = nullptr;
    uint8_t* bumpNext = nullptr;
    uint8_t* bumpEnd = nullptr;
    size_t nextChunkSize;
    size_t blockCount = 0;
    size_t reservedBytes = 0;
};

} // namespace platform
