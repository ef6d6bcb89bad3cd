#include "model/entry.h"

#include "model/string_heap.h"
#include "platform/system/heap.h"

#include <cstdlib>
#include <new>

namespace {

// The pool outlives every entry: owners of entries may be destroyed while the process exits,
// after any pool with a destructor could already be gone. So it is built in place on first use
// and never destroyed; its memory returns to the system with the process.
platform::BlockPool& Pool() {
    alignas(platform::BlockPool) static unsigned char storage[sizeof(platform::BlockPool)];
    static platform::BlockPool* pool = ::new (storage) platform::BlockPool(sizeof(Entry));
    return *pool;
}

} // namespace

void* Entry::operator new(size_t bytes) {
    void* block = bytes <= Pool().BlockSize() ? Pool().Alloc() : nullptr;
    if (block == nullptr)
        std::abort(); // the model assumes that memory never runs out
    return block;
}

void Entry::operator delete(void* block) {
    Pool().Free(block);
}

size_t LiveEntryCount() {
    return Pool().BlockCount();
}

Entry::Entry() = default;

Entry::Entry(const char16_t* a, const char16_t* b) : textA(DupString(a)), textB(DupString(b)) {}

Entry::~Entry() {
    FreeString(textA);
    FreeString(textB);
}

size_t FormatScore(int32_t value, char16_t* text, size_t capacity) {
    if (capacity == 0)
        return 0;
    // Digits from the last one back; the magnitude as unsigned so that INT32_MIN fits.
    char16_t digits[12];
    size_t count = 0;
    uint32_t magnitude = value < 0 ? 0u - static_cast<uint32_t>(value) : uint32_t(value);
    do {
        digits[count++] = static_cast<char16_t>(u'0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    if (value < 0)
        digits[count++] = u'-';
    size_t kept = count < capacity - 1 ? count : capacity - 1;
    for (size_t i = 0; i < kept; ++i)
        text[i] = digits[count - 1 - i];
    text[kept] = 0;
    return kept;
}

void Entry::SetScore(int32_t value) {
    score = value;
    if (value >= 0 && value < 1000) {
        // The marks 0, 50 and 100 are nearly every score: their digits without a division loop.
        char16_t* at = scoreText;
        if (value >= 100)
            *at++ = static_cast<char16_t>(u'0' + value / 100);
        if (value >= 10)
            *at++ = static_cast<char16_t>(u'0' + value / 10 % 10);
        *at++ = static_cast<char16_t>(u'0' + value % 10);
        *at = 0;
        return;
    }
    FormatScore(value, scoreText, sizeof scoreText / sizeof scoreText[0]);
}
