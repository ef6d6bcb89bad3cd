#pragma once
// An array of plain values for large lists: its storage doubles as it grows, and large storage
// grows by moving its pages rather than copying them.

#include "platform/system/heap.h"

#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <type_traits>
#include <utility>

namespace platform {

// Clear keeps the storage for the next fill.
template <class T>
class PlainArray {
    static_assert(std::is_trivially_copyable_v<T>);

public:
    PlainArray() = default;
    ~PlainArray();
    PlainArray(PlainArray&& other) noexcept;
    PlainArray& operator=(PlainArray&& other) noexcept;
    PlainArray(const PlainArray&) = delete;
    PlainArray& operator=(const PlainArray&) = delete;

    size_t Size() const { return size_; }
    T* Data() { return data_; }
    const T* Data() const { return data_; }
    T& operator[](size_t index) { return data_[index]; }
    const T& operator[](size_t index) const { return data_[index]; }

    void Append(const T* values, size_t count);
    void Append(T value) {
        if (size_ == capacity_)
            Reserve(size_ + 1);
        data_[size_++] = value;
    }
    // Appends the values before the first terminator and returns how many they were: the
    // length is found while copying, so a text is read once. values must not lie in this array.
    size_t AppendUntil(const T* values, T terminator);
    // Grows to size, the new values being fill; a smaller size drops the values past it.
    void Resize(size_t size, T fill);
    // Adds count values at the end, left for the caller to write, and returns the first.
    T* Extend(size_t count) {
        Reserve(size_ + count);
        T* added = data_ + size_;
        size_ += count;
        return added;
    }
    // Drops the values from size on (size at most Size()).
    void Truncate(size_t size) { size_ = size; }
    void Insert(size_t at, T value);
    // Makes room for count values before at, left for the caller to write, and returns the first.
    T* InsertRange(size_t at, size_t count);
    void Erase(size_t at) { EraseRange(at, 1); }
    void EraseRange(size_t at, size_t count);
    void Clear() { size_ = 0; }
    // Makes room for count values in all. The room doubles, so that growing one value at a
    // time stays cheap.
    void Reserve(size_t count);
    // Bytes of storage held.
    size_t CapacityBytes() const { return capacity_ * sizeof(T); }

private:
    T* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

template <class T>
inline PlainArray<T>::~PlainArray() {
    FreeGrowable(data_);
}

template <class T>
inline PlainArray<T>::PlainArray(PlainArray&& other) noexcept
    : data_(std::exchange(other.data_, nullptr)), size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)) {}

template <class T>
inline PlainArray<T>& PlainArray<T>::operator=(PlainArray&& other) noexcept {
    if (this != &other) {
        FreeGrowable(data_);
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

template <class T>
inline void PlainArray<T>::Reserve(size_t count) {
    if (count <= capacity_)
        return;
    size_t capacity = capacity_ < 16 ? 16 : capacity_ * 2;
    if (capacity < count)
        capacity = count;
    void* grown = ResizeGrowable(data_, capacity * sizeof(T));
    if (grown == nullptr)
        std::abort(); // like the model, the window system assumes memory never runs out
    data_ = static_cast<T*>(grown);
    capacity_ = capacity;
}

template <class T>
inline void PlainArray<T>::Append(const T* values, size_t count) {
    Reserve(size_ + count);
    if (count > 0)
        std::memcpy(data_ + size_, values, count * sizeof(T));
    size_ += count;
}

template <class T>
inline size_t PlainArray<T>::AppendUntil(const T* values, T terminator) {
    const size_t first = size_;
    for (;;) {
        T* out = data_ + size_;
        const size_t room = capacity_ - size_;
        size_t i = 0;
        while (i < room && values[i] != terminator) {
            out[i] = values[i];
            ++i;
        }
        size_ += i;
        if (i < room)
            return size_ - first;
        values += i;
        Reserve(size_ + 1);
    }
}

template <class T>
inline void PlainArray<T>::Resize(size_t size, T fill) {
    Reserve(size);
    for (size_t i = size_; i < size; ++i)
        data_[i] = fill;
    size_ = size;
}

template <class T>
inline void PlainArray<T>::Insert(size_t at, T value) {
    *InsertRange(at, 1) = value;
}

template <class T>
inline T* PlainArray<T>::InsertRange(size_t at, size_t count) {
    Reserve(size_ + count);
    std::memmove(data_ + at + count, data_ + at, (size_ - at) * sizeof(T));
    size_ += count;
    return data_ + at;
}

template <class T>
inline void PlainArray<T>::EraseRange(size_t at, size_t count) {
    std::memmove(data_ + at, data_ + at + count, (size_ - at - count) * sizeof(T));
    size_ -= count;
}

} // namespace platform
