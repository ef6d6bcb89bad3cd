#pragma once
// Memory services of the platform: pages straight from the system, a private heap, pools of
// fixed-size blocks and storage for arrays that grow a little at a time.
//
// Big regions are placed on 2 MiB boundaries and marked for huge pages, so that a model of a
// million entries costs a few hundred page faults instead of tens of thousands.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

// Regions of at least this size are aligned and advised for huge pages.
constexpr size_t HugePageSize = size_t{2} << 20;

// Whole pages from the system, zero-filled on first touch; null when the system has none left.
void* MapMemory(size_t bytes);
// Returns a region of MapMemory; bytes is the size it was mapped with.
void UnmapMemory(void* region, size_t bytes);

// Keeps memory that the process frees for its next allocations instead of giving it back to the
// system: a short-lived process that allocates and frees large blocks on several threads then
// pays for fresh pages (each zeroed by the system) once, not at every allocation.
void KeepFreedMemory();

// A region of MapMemory owned by one object, for buffers that are filled once and reused.
class MappedBlock {
public:
    MappedBlock() = default;
    // Empty (Data() null) when the system has no memory left.
    explicit MappedBlock(size_t bytes);
    ~MappedBlock() { UnmapMemory(data, size); }
    MappedBlock(MappedBlock&& other) noexcept : data(other.data), size(other.size) {
        other.data = nullptr;
        other.size = 0;
    }
    MappedBlock& operator=(MappedBlock&& other) noexcept;

    uint8_t* Data() const { return data; }
    size_t Size() const { return size; }
    // A new region of at least bytes holding the first keep bytes of this one; false (and this
    // one unchanged) when the system has no memory left.
    bool Resize(size_t bytes, size_t keep);

private:
    uint8_t* data = nullptr;
    size_t size = 0;
};

// A private heap: blocks carved from large chunks, kept apart from the general heap, all
// released at once when the heap is destroyed. Small blocks come from size-classed free lists
// so that allocating many short texts costs a few instructions each. Blocks carry no header:
// each chunk is cut into runs of RunSize bytes that hold blocks of one size class, and a
// block's run (found by its address) tells its class.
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

    // Chunks grow by doubling up to this size; chunks from HugePageSize on use huge pages.
    static constexpr size_t MaxChunk = size_t{32} << 20;
    static constexpr size_t RunSize = size_t{64} << 10;
    // Blocks above this size are large: each has a region of its own, in whole runs.
    static constexpr size_t MaxSmall = RunSize / 4;

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct LargeHeader;
    struct Chunk {
        void* base;
        size_t size;
    };

    void* AllocLarge(size_t bytes);
    void FreeLarge(void* block);
    bool NewRun(size_t cls);

    // Payloads of 8, 16, ... 1024 bytes, then 1280, 1536, ... MaxSmall bytes.
    static constexpr size_t FineClasses = 128;
    static constexpr size_t ClassCount = FineClasses + (MaxSmall - 1024) / 256;
    static size_t ClassOf(size_t bytes) {
        return bytes <= 1024 ? (bytes == 0 ? 0 : (bytes - 1) / 8)
                             : FineClasses + (bytes - 1025) / 256;
    }
    static size_t ClassSize(size_t cls) {
        return cls < FineClasses ? (cls + 1) * 8 : 1024 + (cls - FineClasses + 1) * 256;
    }
    FreeBlock* freeLists[ClassCount] = {};
    uint8_t* runNext[ClassCount] = {};
    uint8_t* runEnd[ClassCount] = {};
    std::vector<Chunk> chunks;
    LargeHeader* largeBlocks = nullptr;
    uint8_t* chunkNext = nullptr;
    uint8_t* chunkEnd = nullptr;
    size_t nextChunkSize;
    size_t blockCount = 0;
    size_t reservedBytes = 0;
};

// Blocks of one size for objects made and destroyed one at a time in great numbers. The
// blocks come from chunks that grow with the pool (huge pages for the big ones); a freed block
// is reused by the next Alloc, the last freed first. Chunks go back to the system when the
// pool is destroyed.
class BlockPool {
public:
    // blockSize is rounded up to a multiple of 16; every block is 16-byte aligned.
    explicit BlockPool(size_t blockSize);
    ~BlockPool();
    BlockPool(const BlockPool&) = delete;
    BlockPool& operator=(const BlockPool&) = delete;

    // A block, not zero-filled; null when the system has no memory left.
    void* Alloc() {
        if (FreeBlock* head = freeList) {
            Unpoison(head);
            freeList = head->next;
            ++blockCount;
            return head;
        }
        if (static_cast<size_t>(bumpEnd - bumpNext) >= blockSize) {
            void* block = bumpNext;
            bumpNext += blockSize;
            ++blockCount;
            return block;
        }
        return AllocSlow();
    }
    // Returns a block of this pool; null is ignored.
    void Free(void* block) {
        if (block != nullptr) {
            auto* freed = static_cast<FreeBlock*>(block);
            freed->next = freeList;
            freeList = freed;
            Poison(freed);
            --blockCount;
        }
    }
    size_t BlockCount() const { return blockCount; }
    size_t BlockSize() const { return blockSize; }
    size_t ReservedBytes() const { return reservedBytes; }

private:
    struct FreeBlock {
        FreeBlock* next;
    };
    struct Chunk {
        void* base;
        size_t size;
    };

    void* AllocSlow();
    // Under the address sanitizer a free block is off limits until Alloc hands it out again.
    void Poison([[maybe_unused]] FreeBlock* block) const {
#if defined(__SANITIZE_ADDRESS__)
        PoisonRegion(block, blockSize, true);
#endif
    }
    void Unpoison([[maybe_unused]] FreeBlock* block) const {
#if defined(__SANITIZE_ADDRESS__)
        PoisonRegion(block, blockSize, false);
#endif
    }
    static void PoisonRegion(void* region, size_t bytes, bool poison);

    size_t blockSize;
    FreeBlock* freeList = nullptr;
    uint8_t* bumpNext = nullptr;
    uint8_t* bumpEnd = nullptr;
    size_t nextChunkSize;
    size_t blockCount = 0;
    size_t reservedBytes = 0;
    std::vector<Chunk> chunks;
};

// Storage for a growable array whose callers resize it by small steps: each block has room
// beyond its size (up to the next power of two, or the next 16 KiB from 64 KiB on; a block that
// outgrows a room of 64 KiB or more doubles it), so most resizes happen in place and a block
// growing by small steps is copied only a few times. Blocks come from huge-page chunks; blocks over
// 1 MiB are mapped on their own and grow by remapping. Contents up to the smaller of the old and
// new size are kept; what lies beyond is not zero-filled. For the model's one thread.
//
// Resizes block (null: a new one) to hold bytes (more than 0); null when out of memory, and
// then the old block stays as it was.
void* ResizeGrowable(void* block, size_t bytes);
// Frees a block of ResizeGrowable; null is ignored.
void FreeGrowable(void* block);
// The bytes the block can hold before it must move (for tests).
size_t GrowableRoom(const void* block);

} // namespace platform
