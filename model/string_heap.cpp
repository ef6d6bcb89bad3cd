/*
 * Keeps the model's texts in one private heap, created on first allocation or by an explicit
 * Create, whichever comes first. Repeated Create calls keep the existing heap.
 */
#include "model/string_heap.h"

#include "model/text.h"
#include "platform/system/heap.h"

#include <cstring>
#include <memory>

namespace {

std::unique_ptr<platform::PrivateHeap> theHeap;

constexpr size_t InitialHeapSize = 65536;

} // namespace

void StringHeap::Create() {
    if (!theHeap)
        theHeap = std::make_unique<platform::PrivateHeap>(InitialHeapSize);
}

void StringHeap::Destroy() {
    theHeap.reset();
}

void* StringHeap::Alloc(size_t bytes) {
    Create();
    return theHeap->Alloc(bytes);
}

void StringHeap::Free(void* block) {
    if (theHeap && block != nullptr)
        theHeap->Free(block);
}

size_t StringHeap::BlockCount() {
    return theHeap ? theHeap->BlockCount() : 0;
}

char16_t* DupString(const char16_t* source) {
    // Null and empty both become null and take no block, so readers must accept null as empty
    // text.
    if (source == nullptr || source[0] == 0)
        return nullptr;
    // Four characters need (4 + 1) * 2 = 10 bytes, terminator included.
    size_t bytes = (TextLength(source) + 1) * sizeof(char16_t);
    auto* copy = static_cast<char16_t*>(StringHeap::Alloc(bytes));
    if (copy != nullptr)
        std::memcpy(copy, source, bytes);
    return copy;
}

void FreeString(char16_t* str) {
    if (str != nullptr)
        StringHeap::Free(str);
}
