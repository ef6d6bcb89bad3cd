#pragma once
// The growable array of pointer-sized slots. It never owns what its slots refer to.

#include <cstdint>

class PtrArray {
public:
    PtrArray() = default;
    ~PtrArray();
    PtrArray(const PtrArray&) = delete;
    PtrArray& operator=(const PtrArray&) = delete;

    // Sets the number of slots in use; slots brought into use hold null. 0 frees the storage;
    // shrinking keeps it. newGrowBy -1 keeps growBy (0 = grow by size / 8, within 4..1024).
    void SetSize(int32_t newSize, int32_t newGrowBy = -1);
    // Appends a slot; returns its index.
    int32_t Add(void* value);
    // Stores value at index, growing the array first when index is at or past the end.
    void SetAtGrow(int32_t index, void* value);
    // Removes count slots from index on; the later slots move down. The storage stays.
    void RemoveAt(int32_t index, int32_t count = 1);
    // Removes every slot that holds value, visiting each index once.
    void Remove(void* value);

    void** data = nullptr;
    int32_t size = 0;
    int32_t capacity = 0;
    int32_t growBy = 0;

private:
    // SetSize without touching growBy; slots from size up to clearTo are cleared, those from
    // clearTo to newSize are left for the caller to write.
    void Resize(int32_t newSize, int32_t clearTo);
};

// Puts value into the array at index (clamped to 0..size), the later slots moving up.
void InsertSlot(PtrArray& array, int32_t index, void* value);
