#include "platform/system/heap.h"

#include <cstdlib>
#include <cstring>
#include <malloc.h>
#include <new>
#include <sys/mman.h>
#include <unistd.h>
#include <utility>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#include <sanitizer/lsan_interface.h>
#endif

namespace platform {

namespace {

size_t PageSize() {
    static const size_t size = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    return size;
}

// Under the address sanitizer, memory that no block of ours holds is off limits.
void Poison([[maybe_unused]] void* region, [[maybe_unused]] size_t bytes,
            [[maybe_unused]] bool poison) {
#if defined(__SANITIZE_ADDRESS__)
    if (poison)
        ASAN_POISON_MEMORY_REGION(region, bytes);
    else
        ASAN_UNPOISON_MEMORY_REGION(region, bytes);
#endif
}

// Under the leak checker, our mappings are searched for pointers like the ordinary heap: the
// lessons of a course that lives to the end of the run are reached only through them.
void WatchForPointers([[maybe_unused]] void* region, [[maybe_unused]] size_t bytes,
                      [[maybe_unused]] bool watch) {
#if defined(__SANITIZE_ADDRESS__)
    if (watch)
        __lsan_register_root_region(region, bytes);
    else
        __lsan_unregister_root_region(region, bytes);
#endif
}

size_t RoundUp(size_t value, size_t unit) {
    return (value + unit - 1) / unit * unit;
}

// A new chunk for a heap or a pool: the chunk sizes double up to the largest.
struct ChunkGrowth {
    size_t next;
    size_t largest;
    size_t Take(size_t atLeast) {
        size_t size = next < atLeast ? RoundUp(atLeast, HugePageSize) : next;
        if (next < largest)
            next *= 2;
        return size;
    }
};

} // namespace

namespace {

// Maps bytes (a multiple of the page size) at an address that is a multiple of alignment (a
// power of two): one alignment more is mapped and the ends are trimmed.
void* MapAligned(size_t bytes, size_t alignment) {
    bytes = RoundUp(bytes, PageSize());
    size_t span = bytes + (alignment > PageSize() ? alignment : 0);
    void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    auto start = reinterpret_cast<uintptr_t>(raw);
    uintptr_t aligned = (start + alignment - 1) & ~(uintptr_t{alignment} - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    uintptr_t end = start + span;
    if (end > aligned + bytes)
        ::munmap(reinterpret_cast<void*>(aligned + bytes), end - (aligned + bytes));
    auto* region = reinterpret_cast<void*>(aligned);
    if (bytes >= HugePageSize && alignment % HugePageSize == 0)
        ::madvise(region, bytes, MADV_HUGEPAGE); // only advice: small pages serve as well
    WatchForPointers(region, bytes, true);
    return region;
}

} // namespace

void KeepFreedMemory() {
    // Blocks up to 64 MiB from the heap rather than mappings of their own, and no trimming of
    // its top below 256 MiB.
    ::mallopt(M_MMAP_THRESHOLD, 64 << 20);
    ::mallopt(M_TRIM_THRESHOLD, 256 << 20);
}

void* MapMemory(size_t bytes) {
    if (bytes == 0)
        return nullptr;
    // A big region starts on a huge-page boundary, so that huge pages back it from the start.
    return MapAligned(bytes, bytes >= HugePageSize ? HugePageSize : PageSize());
}

void UnmapMemory(void* region, size_t bytes) {
    if (region != nullptr && bytes > 0) {
        WatchForPointers(region, RoundUp(bytes, PageSize()), false);
        ::munmap(region, RoundUp(bytes, PageSize()));
    }
}

MappedBlock::MappedBlock(size_t bytes) : data(static_cast<uint8_t*>(MapMemory(bytes))) {
    size = data != nullptr ? bytes : 0;
}

MappedBlock& MappedBlock::operator=(MappedBlock&& other) noexcept {
    if (this != &other) {
        UnmapMemory(data, size);
        data = other.data;
        size = other.size;
        other.data = nullptr;
        other.size = 0;
    }
    return *this;
}

bool MappedBlock::Resize(size_t bytes, size_t keep) {
    MappedBlock grown(bytes);
    if (grown.data == nullptr)
        return false;
    if (data != nullptr && keep > 0)
        std::memcpy(grown.data, data, keep < size ? keep : size);
    *this = std::move(grown);
    return true;
}

// ---- PrivateHeap ----

namespace {

// The first bytes of every run: the class of its blocks, or the large marker. Blocks start
// right after it, 8-byte aligned.
constexpr uint64_t LargeMarker = ~uint64_t{0};
constexpr size_t RunHeader = 8;

uint8_t* RunOf(void* block) {
    return reinterpret_cast<uint8_t*>(reinterpret_cast<uintptr_t>(block) &
                                      ~(uintptr_t{PrivateHeap::RunSize} - 1));
}

} // namespace

struct PrivateHeap::LargeHeader {
    uint64_t marker; // where a run has its class
    LargeHeader* previous;
    LargeHeader* next;
    size_t size;
};

PrivateHeap::PrivateHeap(size_t initialSize)
    : nextChunkSize(RoundUp(initialSize < RunSize ? RunSize : initialSize, RunSize)) {}

PrivateHeap::~PrivateHeap() {
    for (const Chunk& chunk : chunks)
        UnmapMemory(chunk.base, chunk.size);
    while (largeBlocks != nullptr) {
        LargeHeader* next = largeBlocks->next;
        std::free(largeBlocks);
        largeBlocks = next;
    }
}

bool PrivateHeap::NewRun(size_t cls) {
    if (static_cast<size_t>(chunkEnd - chunkNext) < RunSize) {
        // Untouched pages of a chunk cost no memory, so chunks may be generous.
        ChunkGrowth growth{nextChunkSize, MaxChunk};
        size_t size = growth.Take(RunSize);
        void* chunk = MapAligned(size, size >= HugePageSize ? HugePageSize : RunSize);
        if (chunk == nullptr)
            return false;
        nextChunkSize = growth.next;
        chunks.push_back({chunk, size});
        reservedBytes += size;
        chunkNext = static_cast<uint8_t*>(chunk);
        chunkEnd = chunkNext + size;
    }
    uint8_t* run = chunkNext;
    chunkNext += RunSize;
    uint64_t header = cls;
    std::memcpy(run, &header, sizeof header);
    // The tail of the class's old run is left unused: it is smaller than one block.
    runNext[cls] = run + RunHeader;
    runEnd[cls] = run + RunSize;
    return true;
}

void* PrivateHeap::Alloc(size_t bytes) {
    if (bytes > MaxSmall)
        return AllocLarge(bytes);
    size_t cls = ClassOf(bytes);
    void* block;
    if (FreeBlock* head = freeLists[cls]) {
        freeLists[cls] = head->next;
        block = head;
    } else {
        size_t size = ClassSize(cls);
        if (static_cast<size_t>(runEnd[cls] - runNext[cls]) < size && !NewRun(cls))
            return nullptr;
        block = runNext[cls];
        runNext[cls] += size;
    }
    ++blockCount;
    return block;
}

void* PrivateHeap::AllocLarge(size_t bytes) {
    if (bytes > SIZE_MAX / 2)
        return nullptr;
    // A region of its own, aligned like a run so that Free finds the marker the same way.
    size_t size = RoundUp(sizeof(LargeHeader) + bytes, RunSize);
    auto* header = static_cast<LargeHeader*>(std::aligned_alloc(RunSize, size));
    if (header == nullptr)
        return nullptr;
    header->marker = LargeMarker;
    header->previous = nullptr;
    header->next = largeBlocks;
    header->size = size;
    if (largeBlocks != nullptr)
        largeBlocks->previous = header;
    largeBlocks = header;
    reservedBytes += size;
    ++blockCount;
    return header + 1;
}

void PrivateHeap::Free(void* block) {
    if (block == nullptr)
        return;
    uint64_t cls;
    std::memcpy(&cls, RunOf(block), sizeof cls);
    if (cls == LargeMarker) {
        FreeLarge(block);
        return;
    }
    auto* freed = static_cast<FreeBlock*>(block);
    freed->next = freeLists[cls];
    freeLists[cls] = freed;
    --blockCount;
}

void PrivateHeap::FreeLarge(void* block) {
    LargeHeader* header = static_cast<LargeHeader*>(block) - 1;
    if (header->previous != nullptr)
        header->previous->next = header->next;
    else
        largeBlocks = header->next;
    if (header->next != nullptr)
        header->next->previous = header->previous;
    reservedBytes -= header->size;
    std::free(header);
    --blockCount;
}

// ---- BlockPool ----

namespace {

constexpr size_t PoolFirstChunk = 64 << 10;
constexpr size_t PoolMaxChunk = size_t{32} << 20;

} // namespace

BlockPool::BlockPool(size_t size)
    : blockSize(RoundUp(size < sizeof(FreeBlock) ? sizeof(FreeBlock) : size, 16)),
      nextChunkSize(PoolFirstChunk) {}

BlockPool::~BlockPool() {
    for (const Chunk& chunk : chunks) {
        platform::Poison(chunk.base, chunk.size, false);
        UnmapMemory(chunk.base, chunk.size);
    }
}

void* BlockPool::AllocSlow() {
    ChunkGrowth growth{nextChunkSize, PoolMaxChunk};
    size_t size = growth.Take(blockSize);
    void* chunk = MapMemory(size);
    if (chunk == nullptr)
        return nullptr;
    nextChunkSize = growth.next;
    chunks.push_back({chunk, size});
    reservedBytes += size;
    bumpNext = static_cast<uint8_t*>(chunk) + blockSize;
    bumpEnd = static_cast<uint8_t*>(chunk) + size;
    ++blockCount;
    return chunk;
}

void BlockPool::PoisonRegion(void* region, size_t bytes, bool poison) {
    platform::Poison(region, bytes, poison);
}

// ---- Growable storage ----

namespace {

// The header before a growable block: its room. 16 bytes keep the block 16-byte aligned.
struct GrowableHeader {
    size_t room;
    size_t unused;
};

// Rooms are powers of two up to StepFrom, then multiples of RoomStep up to the largest
// pooled room, so that a big array wastes little; bigger rooms are mapped on their own.
constexpr size_t SmallestRoom = 32;
constexpr size_t StepFrom = size_t{64} << 10;
constexpr size_t RoomStep = size_t{16} << 10;
constexpr size_t LargestPooledRoom = size_t{1} << 20;
constexpr int PowerClasses = 12; // 32 B to 64 KiB
constexpr int RoomClasses = PowerClasses + int((LargestPooledRoom - StepFrom) / RoomStep);
constexpr size_t ArenaChunk = size_t{4} << 20;

// A block too big for the arena is mapped on its own: a page that ends with its header, then its
// room. The room starts on a huge-page boundary and stays on one as it grows, so that huge pages
// back all of it; a room moved off the boundary would be split into small pages.
size_t MappedTotal(size_t room) {
    return PageSize() + room;
}
uint8_t* MappingOf(GrowableHeader* header) {
    return reinterpret_cast<uint8_t*>(header + 1) - PageSize();
}
GrowableHeader* HeaderIn(void* mapping) {
    return reinterpret_cast<GrowableHeader*>(static_cast<uint8_t*>(mapping) + PageSize()) - 1;
}

// Maps total bytes (a multiple of the page size) one page below a huge-page boundary.
void* MapBeforeBoundary(size_t total) {
    size_t span = total + HugePageSize;
    void* raw = ::mmap(nullptr, span, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    auto start = reinterpret_cast<uintptr_t>(raw);
    uintptr_t begin = RoundUp(start + PageSize(), HugePageSize) - PageSize();
    if (begin > start)
        ::munmap(raw, begin - start);
    if (start + span > begin + total)
        ::munmap(reinterpret_cast<void*>(begin + total), start + span - (begin + total));
    auto* mapping = reinterpret_cast<void*>(begin);
    ::madvise(mapping, total, MADV_HUGEPAGE); // only advice: small pages serve as well
    // The sanitizer's marks outlive the mappings that were here before.
    Poison(mapping, total, false);
    WatchForPointers(mapping, total, true);
    return mapping;
}

// Moves a mapping to a larger one, its room staying on a huge-page boundary: in place when the
// addresses after it are free, otherwise onto a fresh mapping, by moving pages, not copying.
void* GrowMapping(void* mapping, size_t total, size_t grownTotal) {
    // Pages move without their sanitizer marks: the old addresses are cleared, the new ones
    // marked again by the caller.
    Poison(mapping, total, false);
    WatchForPointers(mapping, total, false);
    void* grown = ::mremap(mapping, total, grownTotal, 0);
    if (grown == MAP_FAILED) {
        void* target = MapBeforeBoundary(grownTotal);
        if (target != nullptr) {
            WatchForPointers(target, grownTotal, false);
            grown = ::mremap(mapping, total, grownTotal, MREMAP_MAYMOVE | MREMAP_FIXED, target);
            if (grown == MAP_FAILED)
                ::munmap(target, grownTotal);
        }
    }
    if (grown == MAP_FAILED) {
        WatchForPointers(mapping, total, true);
        return nullptr;
    }
    Poison(grown, grownTotal, false);
    WatchForPointers(grown, grownTotal, true);
    return grown;
}

// Blocks of power-of-two rooms carved from huge-page chunks, with one free list per room; a
// freed block waits for the next block of its room. Bigger blocks are mapped on their own.
// Used from one thread, like the model it serves.
class GrowableArena {
public:
    GrowableHeader* Take(size_t room) {
        if (room > LargestPooledRoom) {
            void* mapping = MapBeforeBoundary(MappedTotal(room));
            if (mapping == nullptr)
                return nullptr;
            GrowableHeader* header = HeaderIn(mapping);
            header->room = room;
            return header;
        }
        int cls = ClassOf(room);
        if (FreeBlock* head = freeLists[cls]) {
            Poison(head, sizeof(GrowableHeader) + room, false);
            freeLists[cls] = head->next;
            auto* header = reinterpret_cast<GrowableHeader*>(head);
            header->room = room;
            return header;
        }
        size_t total = sizeof(GrowableHeader) + room;
        if (static_cast<size_t>(bumpEnd - bumpNext) < total) {
            // The rest of the old chunk is left to no one; it is less than one block here.
            void* chunk = MapMemory(ArenaChunk);
            if (chunk == nullptr)
                return nullptr;
            bumpNext = static_cast<uint8_t*>(chunk);
            bumpEnd = bumpNext + ArenaChunk;
        }
        auto* header = reinterpret_cast<GrowableHeader*>(bumpNext);
        bumpNext += total;
        header->room = room;
        return header;
    }

    void Give(GrowableHeader* header) {
        size_t room = header->room;
        if (room > LargestPooledRoom) {
            Poison(MappingOf(header), MappedTotal(room), false);
            UnmapMemory(MappingOf(header), MappedTotal(room));
            return;
        }
        int cls = ClassOf(room);
        auto* freed = reinterpret_cast<FreeBlock*>(header);
        freed->next = freeLists[cls];
        freeLists[cls] = freed;
        Poison(freed, sizeof(GrowableHeader) + room, true);
    }

private:
    struct FreeBlock {
        FreeBlock* next;
    };

    static int ClassOf(size_t room) {
        if (room > StepFrom)
            return PowerClasses - 1 + int((room - StepFrom) / RoomStep);
        int cls = 0;
        while ((SmallestRoom << cls) < room)
            ++cls;
        return cls;
    }

    FreeBlock* freeLists[RoomClasses] = {};
    uint8_t* bumpNext = nullptr;
    uint8_t* bumpEnd = nullptr;
};

// Built in place and never destroyed: arrays that live until the process exits may be freed
// after every static object with a destructor is gone.
GrowableArena& Arena() {
    alignas(GrowableArena) static unsigned char storage[sizeof(GrowableArena)];
    static GrowableArena* arena = ::new (storage) GrowableArena();
    return *arena;
}

size_t RoomFor(size_t bytes) {
    if (bytes > StepFrom && bytes <= LargestPooledRoom)
        return RoundUp(bytes, RoomStep);
    size_t room = SmallestRoom;
    while (room < bytes)
        room *= 2;
    return room;
}

// Makes the bytes past the block's size off limits under the address sanitizer.
void Fence(GrowableHeader* header, size_t bytes) {
    Poison(header + 1, header->room, false);
    Poison(reinterpret_cast<uint8_t*>(header + 1) + bytes, header->room - bytes, true);
}

} // namespace

void* ResizeGrowable(void* block, size_t bytes) {
    GrowableHeader* header = block != nullptr ? static_cast<GrowableHeader*>(block) - 1 : nullptr;
    if (header != nullptr && bytes <= header->room) {
        Fence(header, bytes);
        return block;
    }
    if (bytes > SIZE_MAX / 4)
        return nullptr;
    size_t room = RoomFor(bytes);
    if (header != nullptr && header->room > LargestPooledRoom) {
        void* grown = GrowMapping(MappingOf(header), MappedTotal(header->room), MappedTotal(room));
        if (grown == nullptr)
            return nullptr;
        header = HeaderIn(grown);
        header->room = room;
        Fence(header, bytes);
        return header + 1;
    }
    if (header != nullptr && room < 2 * header->room && room > StepFrom) {
        // A block that outgrows its room doubles it, so that an array growing by small steps
        // is copied a few times on its way to the mapped rooms, not at every step.
        room = RoomFor(2 * header->room);
    }
    GrowableHeader* grown = Arena().Take(room);
    if (grown == nullptr)
        return nullptr;
    if (header != nullptr) {
        Poison(header + 1, header->room, false);
        std::memcpy(grown + 1, header + 1, header->room);
        Arena().Give(header);
    }
    Fence(grown, bytes);
    return grown + 1;
}

void FreeGrowable(void* block) {
    if (block != nullptr)
        Arena().Give(static_cast<GrowableHeader*>(block) - 1);
}

size_t GrowableRoom(const void* block) {
    return block != nullptr ? (static_cast<const GrowableHeader*>(block) - 1)->room : 0;
}

} // namespace platform
