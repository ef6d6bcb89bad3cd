#pragma once
// The one private heap that holds every text of the model. It exists from Create until
// Destroy; Destroy releases every text in it at once.

#include <cstddef>

class StringHeap {
public:
    // Creates the heap (65536 bytes to start with); a second call does nothing.
    static void Create();
    // Releases the heap with every block in it.
    static void Destroy();
    // A block of the given size, not zero-filled. Creates the heap first if there is none.
    static void* Alloc(size_t bytes);
    // Returns a block to the heap; null is ignored.
    static void Free(void* block);
    // Blocks allocated and not freed; 0 when there is no heap.
    static size_t BlockCount();
};

// A copy of source in the string heap; none (null) for none or an empty text.
char16_t* DupString(const char16_t* source);

// Releases a text of the string heap; none is ignored.
void FreeString(char16_t* str);
