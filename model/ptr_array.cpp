#include "model/ptr_array.h"

#include "platform/system/heap.h"

#include <cstdlib>
#include <cstring>

namespace {

// The model assumes that memory never runs out; ending here is better than corrupting data.
// The storage has room beyond its capacity, so most growth steps do not move the slots.
void** Reallocate(void** old, int32_t slots) {
    void* grown = platform::ResizeGrowable(old, static_cast<size_t>(slots) * sizeof(void*));
    if (grown == nullptr)
        std::abort();
    return static_cast<void**>(grown);
}

void ClearSlots(void** from, int32_t count) {
    if (count > 0)
        std::memset(from, 0, static_cast<size_t>(count) * sizeof(void*));
}

} // namespace

PtrArray::~PtrArray() {
    platform::FreeGrowable(data);
}

void PtrArray::SetSize(int32_t newSize, int32_t newGrowBy) {
    if (newGrowBy != -1)
        growBy = newGrowBy;
    Resize(newSize, newSize);
}

void PtrArray::Resize(int32_t newSize, int32_t clearTo) {
    if (newSize == 0) {
        platform::FreeGrowable(data);
        data = nullptr;
        capacity = 0;
        size = 0;
        return;
    }
    if (data == nullptr) {
        data = Reallocate(nullptr, newSize);
        ClearSlots(data, clearTo);
        capacity = newSize;
        size = newSize;
        return;
    }
    if (newSize <= capacity) {
        if (clearTo > size)
            ClearSlots(data + size, clearTo - size);
        size = newSize;
        return;
    }
    int32_t grow = growBy;
    if (grow == 0) {
        grow = size / 8;
        grow = grow < 4 ? 4 : (grow > 1024 ? 1024 : grow);
    }
    int32_t newCapacity = capacity + grow > newSize ? capacity + grow : newSize;
    // The slots move as one block, or not at all while the storage has room.
    data = Reallocate(data, newCapacity);
    ClearSlots(data + size, clearTo - size);
    capacity = newCapacity;
    size = newSize;
}

int32_t PtrArray::Add(void* value) {
    int32_t index = size;
    Resize(size + 1, size); // the new slot is written at once: no clearing
    data[index] = value;
    return index;
}

void PtrArray::SetAtGrow(int32_t index, void* value) {
    if (index >= size)
        Resize(index + 1, index);
    data[index] = value;
}

void PtrArray::RemoveAt(int32_t index, int32_t count) {
    int32_t behind = size - index - count;
    if (behind != 0) {
        std::memmove(data + index, data + index + count,
                     static_cast<size_t>(behind) * sizeof(void*));
    }
    size -= count;
}

void PtrArray::Remove(void* value) {
    for (int32_t index = 0; index < size; ++index)
        if (data[index] == value)
            RemoveAt(index, 1);
}

void InsertSlot(PtrArray& array, int32_t index, void* value) {
    index = index < 0 ? 0 : (index > array.size ? array.size : index);
    array.Add(nullptr);
    for (int32_t i = array.size - 1; i > index; --i)
        array.data[i] = array.data[i - 1];
    array.data[index] = value;
}
