#include "platform/system/heap.h"

#include <cstdlib>
#include <cstring>

namespace platform {

namespace {

// Every block is preceded by an 8-byte header holding its size class; large blocks keep the
// marker in the same place so that Free needs nothing but the block's address.
constexpr uint64_t kLargeMarker = ~uint64_t{0};
constexpr size_t kHeader = 8;
constexpr size_t kGranule = 8;
constexpr size_t kMaxSmall = 1024;
constexpr size_t kMaxChunk = size_t{1} << 20;

} // namespace

struct PrivateHeap::LargeHeader {
    LargeHeader* previous;
    LargeHeader* next;
    size_t size;
    uint64_t marker; // directly before the block, where a small block has its class
};

PrivateHeap::PrivateHeap(size_t initialSize)
    : nextChunkSize(initialSize < 4096 ? 4096 : initialSize) {}

PrivateHeap::~PrivateHeap() {
    for (void* chunk : chunks) {
        std::free(chunk);
    }
    while (largeBlocks != nullptr) {
        LargeHeader* next = largeBlocks->next;
        std::free(largeBlocks);
        largeBlocks = next;
    }
}

void* PrivateHeap::Carve(size_t total) {
    if (static_cast<size_t>(bumpEnd - bumpNext) < total) {
        // The tail of the old chunk is left unused: it is smaller than one block of this class.
        size_t size = nextChunkSize;
        void* chunk = std::malloc(size);
        if (chunk == nullptr) {
            return nullptr;
        }
        chunks.push_back(chunk);
        reservedBytes += size;
        bumpNext = static_cast<uint8_t*>(chunk);
        bumpEnd = bumpNext + size;
        if (nextChunkSize < kMaxChunk) {
            nextChunkSize *= 2;
        }
    }
    void* at = bumpNext;
    bumpNext += total;
    return at;
}

void* PrivateHeap::Alloc(size_t bytes) {
    if (bytes > kMaxSmall) {
        return AllocLarge(bytes);
    }
    size_t cls = bytes == 0 ? 0 : (bytes - 1) / kGranule;
    void* block;
    if (FreeBlock* head = freeLists[cls]) {
        freeLists[cls] = head->next;
        block = head;
    } else {
        auto* raw = static_cast<uint8_t*>(Carve(kHeader + (cls + 1) * kGranule));
        if (raw == nullptr) {
            return nullptr;
        }
        uint64_t header = cls;
        std::memcpy(raw, &header, sizeof header);
        block = raw + kHeader;
    }
    ++blockCount;
    return block;
}

void* PrivateHeap::AllocLarge(size_t bytes) {
    if (bytes > SIZE_MAX - sizeof(LargeHeader)) {
        return nullptr;
    }
    auto* header = static_cast<LargeHeader*>(std::malloc(sizeof(LargeHeader) + bytes));
    if (header == nullptr) {
        return nullptr;
    }
    header->previous = nullptr;
    header->next = largeBlocks;
    header->size = sizeof(LargeHeader) + bytes;
    header->marker = kLargeMarker;
    if (largeBlocks != nullptr) {
        largeBlocks->previous = header;
    }
    largeBlocks = header;
    reservedBytes += sizeof(LargeHeader) + bytes;
    ++blockCount;
    return header + 1;
}

void PrivateHeap::Free(void* block) {
    if (block == nullptr) {
        return;
    }
    uint64_t cls;
    std::memcpy(&cls, static_cast<uint8_t*>(block) - kHeader, sizeof cls);
    if (cls == kLargeMarker) {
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
    if (header->previous != nullptr) {
        header->previous->next = header->next;
    } else {
        largeBlocks = header->next;
    }
    if (header->next != nullptr) {
        header->next->previous = header->previous;
    }
    reservedBytes -= header->size;
    std::free(header);
    --blockCount;
}

} // namespace platform
