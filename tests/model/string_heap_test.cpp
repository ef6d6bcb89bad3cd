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
        for (size_t b = 0; b < blocks[i].second; ++b) {
            ASSERT_EQ(blocks[i].first[b], expected);
        }
    }
    // A freed block is reused by the next block of its size class (the last one freed first).
    for (size_t i = 0; i < blocks.size(); i += 2) {
        heap.Free(blocks[i].first);
    }
    heap.Free(nullptr);
    EXPECT_EQ(heap.BlockCount(), blocks.size() / 2);
    const size_t last = std::size(sizes) * 49 + 8; // the 1000-byte block of the last round
    EXPECT_EQ(heap.Alloc(1000), blocks[last].first);
    // What is left is released by the destructor (checked by the leak sanitizer).
}

TEST(StringHeap, CreateTwiceKeepsTheHeapAndDestroyReleasesEverything) {
    StringHeap::Create();
    char16_t* kept = DupString(u"kept");
    StringHeap::Create(); // no second heap: the block is still counted
    EXPECT_EQ(StringHeap::BlockCount(), 1u);
    for (int i = 0; i < 1000; ++i) {
        DupString(u"released with the heap");
    }
    EXPECT_EQ(StringHeap::BlockCount(), 1001u);
    EXPECT_EQ(std::u16string(kept), u"kept");
    StringHeap::Destroy();
    EXPECT_EQ(StringHeap::BlockCount(), 0u);
    StringHeap::Destroy(); // none: nothing to do
}

} // namespace
