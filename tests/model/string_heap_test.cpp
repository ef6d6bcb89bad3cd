#include "model/string_heap.h"
#include "platform/system/heap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

TEST(PrivateHeap, BlocksOfEverySizeAreUsableAlignedAndCounted) {
    platform::PrivateHeap heap(65536);
    std::vector<std::pair<uint8_t*, size_t>> blocks;
    const size_t sizes[] = {0, 1, 2, 7, 8, 9, 63, 64, 1000, 1023, 1024, 1025, 4096, 200000};
    for (int round = 0; round < 50; ++round) {
        for (size_t size : sizes) {
            auto* block = static_cast<uint8_t*>(heap.Alloc(size));
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
            std::memset(block, round & 0xFF, size);
            blocks.push_back({block, size});
        }
    }
    EXPECT_EQ(heap.BlockCount(), blocks.size());
    // Every block still holds what was written into it: no two blocks overlap.
    for (size_t i = 0; i < blocks.size(); ++i) {
        uint8_t expected = static_cast<uint8_t>(i / std::size(sizes));
        for (size_t b = 0; b < blocks[i].second; ++b)
            ASSERT_EQ(blocks[i].first[b], expected);
    }
    // A freed block is reused by the next block of its size class (the last one freed first).
    for (size_t i = 0; i < blocks.size(); i += 2)
        heap.Free(blocks[i].first);
    heap.Free(nullptr);
    EXPECT_EQ(heap.BlockCount(), blocks.size() / 2);
    const size_t last = std::size(sizes) * 49 + 8; // the 1000-byte block of the last round
    EXPECT_EQ(heap.Alloc(1000), blocks[last].first);
    // What is left is released by the destructor (checked by the leak sanitizer).
}

TEST(PrivateHeap, BigHeapsGrowIntoHugeChunksAndFindEachBlocksClass) {
    // Enough blocks that the chunks grow past the huge-page size up to the largest chunk; the
    // sizes cycle through several classes, and large blocks sit among the small ones.
    platform::PrivateHeap heap(65536);
    std::vector<std::pair<uint32_t*, size_t>> blocks;
    size_t bytes = 0;
    for (uint32_t i = 0; bytes < (size_t{80} << 20); ++i) {
        size_t size = i % 1000 == 999 ? 70000
                      : i % 100 == 99 ? 1025 + i % 15000
                                      : 8 * (1 + i % 128);
        auto* block = static_cast<uint32_t*>(heap.Alloc(size));
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % 8, 0u);
        block[0] = i;
        block[size / 4 - 1] = ~i;
        blocks.push_back({block, size});
        bytes += size;
    }
    EXPECT_GE(heap.ReservedBytes(), bytes);
    EXPECT_EQ(heap.BlockCount(), blocks.size());
    for (size_t i = 0; i < blocks.size(); ++i) {
        ASSERT_EQ(blocks[i].first[0], i);
        ASSERT_EQ(blocks[i].first[blocks[i].second / 4 - 1], ~uint32_t(i));
    }
    // Freed in any order, each block goes back to its own class: the next block of that size
    // is the one freed last.
    for (size_t i = blocks.size(); i-- > 0;)
        heap.Free(blocks[i].first);
    EXPECT_EQ(heap.BlockCount(), 0u);
    for (size_t i = 0; i < 128; ++i)
        EXPECT_EQ(heap.Alloc(blocks[i].second), blocks[i].first) << i;
}

TEST(BlockPool, BlocksAreAlignedDistinctAndReusedLastFreedFirst) {
    platform::BlockPool pool(24);
    EXPECT_EQ(pool.BlockSize(), 32u);
    // Past the first chunks into the huge ones.
    std::vector<uint64_t*> blocks;
    for (uint64_t i = 0; i < 300000; ++i) {
        auto* block = static_cast<uint64_t*>(pool.Alloc());
        ASSERT_NE(block, nullptr);
        ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u);
        block[0] = i;
        block[3] = ~i;
        blocks.push_back(block);
    }
    EXPECT_EQ(pool.BlockCount(), blocks.size());
    EXPECT_GE(pool.ReservedBytes(), blocks.size() * 32);
    for (uint64_t i = 0; i < blocks.size(); ++i) {
        ASSERT_EQ(blocks[i][0], i);
        ASSERT_EQ(blocks[i][3], ~i);
    }
    pool.Free(blocks[10]);
    pool.Free(blocks[20]);
    pool.Free(nullptr);
    EXPECT_EQ(pool.BlockCount(), blocks.size() - 2);
    EXPECT_EQ(pool.Alloc(), blocks[20]);
    EXPECT_EQ(pool.Alloc(), blocks[10]);
}

TEST(Growable, KeepsItsContentsWhileGrowingFromBytesToMappedMegabytes) {
    void* block = nullptr;
    size_t slots = 0;
    // Step by step as an array grows, then in big jumps past the pooled rooms.
    while (slots < (size_t{3} << 20) / sizeof(size_t)) {
        size_t next = slots < 20000 ? slots + 1 + slots / 8 : slots * 2;
        block = platform::ResizeGrowable(block, next * sizeof(size_t));
        ASSERT_NE(block, nullptr);
        ASSERT_GE(platform::GrowableRoom(block), next * sizeof(size_t));
        auto* values = static_cast<size_t*>(block);
        for (size_t i = 0; i < slots; ++i)
            ASSERT_EQ(values[i], i * 7) << "slot " << i << " of " << slots;
        for (size_t i = slots; i < next; ++i)
            values[i] = i * 7;
        slots = next;
    }
    platform::FreeGrowable(block);
    platform::FreeGrowable(nullptr);
}

// Blocks too big for the pooled rooms start on a huge-page boundary and stay on one as they grow,
// whether they grow in place or must move because a neighbour holds the addresses after them.
TEST(Growable, MappedBlocksKeepTheirContentsOnHugePageBoundaries) {
    void* blocks[2] = {};
    size_t slots = 0;
    for (size_t bytes = (size_t{1} << 20) + 1; bytes <= (size_t{32} << 20); bytes *= 2) {
        for (void*& block : blocks) {
            block = platform::ResizeGrowable(block, bytes);
            ASSERT_NE(block, nullptr);
            EXPECT_EQ(reinterpret_cast<uintptr_t>(block) % platform::HugePageSize, 0u) << bytes;
            auto* values = static_cast<uint32_t*>(block);
            for (size_t i = 0; i < slots; ++i)
                ASSERT_EQ(values[i], uint32_t(i * 13 + (&block - blocks))) << i << " of " << bytes;
            for (size_t i = slots; i < bytes / sizeof(uint32_t); ++i)
                values[i] = uint32_t(i * 13 + (&block - blocks));
        }
        slots = bytes / sizeof(uint32_t);
    }
    for (void* block : blocks)
        platform::FreeGrowable(block);
}

// An array of a million entries grows by 8 KiB at a time from 64 KiB on: its block moves (is
// copied) only when its room doubles, not at every step.
TEST(Growable, AGrowingBlockMovesOnlyWhenItsRoomDoubles) {
    void* block = platform::ResizeGrowable(nullptr, 64 << 10);
    int moves = 0;
    for (size_t bytes = (64 << 10) + (8 << 10); bytes <= (8 << 20); bytes += 8 << 10) {
        void* grown = platform::ResizeGrowable(block, bytes);
        ASSERT_NE(grown, nullptr);
        moves += grown != block;
        block = grown;
    }
    EXPECT_LE(moves, 7); // 128 KiB, 256 KiB ... 8 MiB
    platform::FreeGrowable(block);
}

TEST(Growable, RoomsFollowTheirSteps) {
    struct Case {
        size_t bytes;
        size_t room;
    };
    const Case cases[] = {{1, 32},
                          {40, 64},
                          {65536, 65536},
                          {65537, 81920},
                          {80000, 81920},
                          {size_t{1} << 20, size_t{1} << 20},
                          {(size_t{1} << 20) + 1, size_t{2} << 20}};
    for (const Case& c : cases) {
        void* block = platform::ResizeGrowable(nullptr, c.bytes);
        EXPECT_EQ(platform::GrowableRoom(block), c.room) << c.bytes;
        // Within its room a block does not move.
        EXPECT_EQ(platform::ResizeGrowable(block, c.room), block);
        platform::FreeGrowable(block);
    }
    // A freed block waits for the next block of its room.
    void* first = platform::ResizeGrowable(nullptr, 100);
    platform::FreeGrowable(first);
    EXPECT_EQ(platform::ResizeGrowable(nullptr, 128), first);
    platform::FreeGrowable(first);
}

TEST(StringHeap, CreateTwiceKeepsTheHeapAndDestroyReleasesEverything) {
    StringHeap::Create();
    char16_t* kept = DupString(u"kept");
    StringHeap::Create(); // no second heap: the block is still counted
    EXPECT_EQ(StringHeap::BlockCount(), 1u);
    for (int i = 0; i < 1000; ++i)
        DupString(u"released with the heap");
    EXPECT_EQ(StringHeap::BlockCount(), 1001u);
    EXPECT_EQ(std::u16string(kept), u"kept");
    StringHeap::Destroy();
    EXPECT_EQ(StringHeap::BlockCount(), 0u);
    StringHeap::Destroy(); // none: nothing to do
}

} // namespace
