/*
 * Checks a growable array of untyped pointers through its public size, capacity and data. Adding
 * and resizing drive the growth rule, while removal shifts slots and leaves the storage alone. The
 * expected capacities are exact, so a change to the growth step fails here even when the contents
 * stay right.
 */
#include "model/ptr_array.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Makes a recognisable slot value from a number. The pointers are compared but never dereferenced,
// so they need not point to anything.
void* P(intptr_t value) {
    return reinterpret_cast<void*>(value);
}

TEST(PtrArray, AddFromEmptyFollowsTheGrowthSequence) {
    PtrArray array;
    std::vector<int32_t> capacities;
    for (int32_t i = 0; i < 100; ++i) {
        ASSERT_EQ(array.Add(P(i + 1)), i);
        if (capacities.empty() || capacities.back() != array.capacity)
            capacities.push_back(array.capacity);
    }
    // The first slot is allocated alone; after that the step is an eighth of the size, but at
    // least 4. From 41 it is 41 / 8 = 5, giving 46, and from 64 it is 8, giving 72.
    EXPECT_EQ(capacities, (std::vector<int32_t>{1, 5, 9, 13, 17, 21, 25, 29, 33, 37, 41, 46, 51, 57,
                                                64, 72, 81, 91, 102}));
    for (int32_t i = 0; i < 100; ++i)
        ASSERT_EQ(array.data[i], P(i + 1));
}

TEST(PtrArray, GrowsBy1024FromSize8192) {
    PtrArray array;
    // Fills past 8192 until no slot is free, so that the next Add must grow. By the steps above
    // this stops at 8679, where an eighth would be 1084; the step is held to 1024.
    while (array.size < 8192 || array.size < array.capacity)
        array.Add(nullptr);
    int32_t before = array.capacity;
    array.Add(nullptr);
    EXPECT_EQ(array.capacity, before + 1024);
}

TEST(PtrArray, SetSizeZeroFreesAndNextAddTakesOneSlot) {
    PtrArray array;
    for (int i = 0; i < 7; ++i)
        array.Add(P(1));
    array.SetSize(0);
    EXPECT_EQ(array.data, nullptr);
    EXPECT_EQ(array.capacity, 0);
    EXPECT_EQ(array.size, 0);
    EXPECT_EQ(array.Add(P(9)), 0);
    EXPECT_EQ(array.capacity, 1);
}

TEST(PtrArray, SetAtGrowOnEmptyArrayAllocatesExactly) {
    PtrArray array;
    // Slots 0 to 4 were never set and must read null.
    array.SetAtGrow(5, P(7));
    EXPECT_EQ(array.size, 6);
    EXPECT_EQ(array.capacity, 6);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(array.data[i], nullptr);
    EXPECT_EQ(array.data[5], P(7));
    array.SetAtGrow(2, P(3)); // inside: no growth
    EXPECT_EQ(array.size, 6);
    EXPECT_EQ(array.data[2], P(3));
}

TEST(PtrArray, ShrinkKeepsStorageAndRegrowthClearsSlots) {
    PtrArray array;
    for (int i = 1; i <= 5; ++i)
        array.Add(P(i));
    ASSERT_EQ(array.capacity, 5);
    array.SetSize(2);
    EXPECT_EQ(array.capacity, 5);
    EXPECT_EQ(array.size, 2);
    // Slots 2 and 3 still lie within the capacity and held 3 and 4 before the shrink, so growing
    // back has to clear them.
    array.SetSize(4);
    EXPECT_EQ(array.data[0], P(1));
    EXPECT_EQ(array.data[1], P(2));
    EXPECT_EQ(array.data[2], nullptr);
    EXPECT_EQ(array.data[3], nullptr);
}

TEST(PtrArray, GrowthUsesSizeBeforeTheCall) {
    PtrArray array;
    for (int i = 0; i < 40; ++i)
        array.Add(P(i));
    ASSERT_EQ(array.capacity, 41);
    // This one fills slot 41 of 41; the next finds the array full and grows it by 41 / 8 = 5.
    array.Add(nullptr);
    array.Add(nullptr);
    EXPECT_EQ(array.capacity, 46);
}

TEST(PtrArray, ExplicitGrowByAndLargeJumps) {
    PtrArray array;
    array.SetSize(3, 10);
    EXPECT_EQ(array.growBy, 10);
    // The first allocation was exactly 3 slots, so the explicit step gives 3 + 10 = 13.
    array.SetSize(4);
    EXPECT_EQ(array.capacity, 13);
    array.SetSize(100); // larger than capacity + growBy
    EXPECT_EQ(array.capacity, 100);
    for (int i = 0; i < 100; ++i)
        ASSERT_EQ(array.data[i], nullptr);
}

TEST(PtrArray, RemoveAtMovesLaterSlotsDown) {
    struct Case {
        int32_t index;
        int32_t count;
        std::vector<intptr_t> left;
    };
    // The cases cover the front, a run in the middle, the last slot, where nothing has to move,
    // and the whole array.
    const Case cases[] = {
        {0, 1, {2, 3, 4, 5}}, {1, 2, {1, 4, 5}}, {4, 1, {1, 2, 3, 4}}, {0, 5, {}}};
    for (const Case& c : cases) {
        PtrArray array;
        for (int i = 1; i <= 5; ++i)
            array.Add(P(i));
        array.RemoveAt(c.index, c.count);
        EXPECT_EQ(array.capacity, 5);
        std::vector<intptr_t> got;
        for (int32_t i = 0; i < array.size; ++i)
            got.push_back(reinterpret_cast<intptr_t>(array.data[i]));
        EXPECT_EQ(got, c.left) << "RemoveAt(" << c.index << ", " << c.count << ")";
    }
}

TEST(PtrArray, RemovingEverySlotKeepsStorageForTheNextAdd) {
    PtrArray array;
    array.Add(P(1));
    array.Add(P(2));
    // Unlike SetSize(0), removing every slot keeps the block, so the next Add must reuse this same
    // address.
    void** storage = array.data;
    array.RemoveAt(0, 2);
    EXPECT_EQ(array.Add(P(3)), 0);
    EXPECT_EQ(array.data, storage);
    EXPECT_EQ(array.capacity, 5);
}

TEST(PtrArray, RemoveTakesOutTheValue) {
    PtrArray array;
    array.Add(P(1));
    array.Add(P(2));
    array.Add(P(3));
    array.Remove(P(2));
    ASSERT_EQ(array.size, 2);
    EXPECT_EQ(array.data[0], P(1));
    EXPECT_EQ(array.data[1], P(3));
    array.Remove(P(42)); // absent: nothing changes
    EXPECT_EQ(array.size, 2);
}

} // namespace
