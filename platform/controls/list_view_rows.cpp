#include "platform/controls/list_view_rows.h"

#include <cstdlib>
#include <cstring>
#include <string>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace platform {

size_t AppendTextPlain(PlainArray<char16_t>& pool, const char16_t* text) {
    pool.AppendUntil(text, u'\0');
    return pool.Size();
}

namespace {

// The pool is written anew once more than half of it, and at least this many units, is unused.
constexpr size_t CompactFrom = 64 * 1024;
// Places are 32-bit: the pool never reaches 4 Gi units (8 GiB).
constexpr size_t LargestPool = UINT32_MAX;

void CheckPoolSize(size_t units) {
    if (units > LargestPool)
        std::abort(); // like the model, the window system assumes memory never runs out
}

void CopyUnits(char16_t* to, const char16_t* from, size_t count) {
    if (count > 0)
        std::memcpy(to, from, count * sizeof(char16_t));
}

void MoveUnits(char16_t* to, const char16_t* from, size_t count) {
    if (count > 0)
        std::memmove(to, from, count * sizeof(char16_t));
}

#if defined(__SSE2__)
#if defined(__SANITIZE_ADDRESS__)
#define VARNOK_READS_PAST_TEXT_END __attribute__((no_sanitize("address")))
#else
// Inlined into the fill, which it serves three times a row.
#define VARNOK_READS_PAST_TEXT_END __attribute__((always_inline)) inline
#endif
// Appends a zero-terminated text to pool and returns the pool's new size. The texts of a fill
// are short, so the usual text takes one step of 32 units: four loads, four stores and one
// branch, where finding the length first and copying it after would read it twice and branch on
// its size. A step reads past the text's end, but never into the next page (which might not be
// readable): near a page's end the units go one at a time. The stores past the text stay within
// the pool's room and are written over by the next text.
VARNOK_READS_PAST_TEXT_END size_t AppendTextSteps(PlainArray<char16_t>& pool,
                                                  const char16_t* text) {
    constexpr size_t StepUnits = 32;      // units
    constexpr uintptr_t PageBytes = 4096; // the smallest page size
    // The last offset in a page from which a whole step can be read.
    constexpr uintptr_t LastWholeStep = PageBytes - StepUnits * sizeof(char16_t);
    size_t size = pool.Size();
    for (;;) {
        pool.Truncate(size); // the units copied so far, which growth keeps
        pool.Reserve(size + StepUnits);
        char16_t* out = pool.Data() + size;
        const auto at = reinterpret_cast<uintptr_t>(text);
        if ((at & (PageBytes - 1)) <= LastWholeStep) {
            const auto* in = reinterpret_cast<const __m128i*>(text);
            auto* to = reinterpret_cast<__m128i*>(out);
            const __m128i zero = _mm_setzero_si128();
            const __m128i a = _mm_loadu_si128(in);
            const __m128i b = _mm_loadu_si128(in + 1);
            const __m128i c = _mm_loadu_si128(in + 2);
            const __m128i d = _mm_loadu_si128(in + 3);
            _mm_storeu_si128(to, a);
            _mm_storeu_si128(to + 1, b);
            _mm_storeu_si128(to + 2, c);
            _mm_storeu_si128(to + 3, d);
            // Two bits for each unit that is zero.
            const auto zerosIn = [zero](__m128i units) {
                return static_cast<uint64_t>(
                    static_cast<uint32_t>(_mm_movemask_epi8(_mm_cmpeq_epi16(units, zero))));
            };
            const uint64_t zeros =
                zerosIn(a) | (zerosIn(b) << 16) | (zerosIn(c) << 32) | (zerosIn(d) << 48);
            if (zeros != 0) {
                size += static_cast<size_t>(__builtin_ctzll(zeros)) / 2;
                break;
            }
            size += StepUnits;
            text += StepUnits;
        } else {
            // Up to the page's end: fewer units than a step.
            const auto* pageEnd = reinterpret_cast<const char16_t*>((at | (PageBytes - 1)) + 1);
            while (text < pageEnd && *text != u'\0') {
                *out++ = *text++;
                ++size;
            }
            if (text < pageEnd)
                break;
        }
    }
    pool.Truncate(size);
    return size;
}
#else
inline size_t AppendTextSteps(PlainArray<char16_t>& pool, const char16_t* text) {
    return AppendTextPlain(pool, text);
}
#endif

// What the store's fill uses: the fast way, inlined.
inline size_t AppendText(PlainArray<char16_t>& pool, const char16_t* text) {
    return AppendTextSteps(pool, text);
}

} // namespace

size_t AppendTextFast(PlainArray<char16_t>& pool, const char16_t* text) {
    return AppendTextSteps(pool, text);
}

// ---- ListRowStore

uint32_t* ListRowStore::InsertRow(int32_t at) {
    uint32_t* places = at == count_
                           ? places_.Extend(stride_)
                           : places_.InsertRange(static_cast<size_t>(at) * stride_, stride_);
    places[0] = static_cast<uint32_t>(pool_.Size());
    if (states_.Size() != 0)
        states_.Insert(static_cast<size_t>(at), 0u);
    ++count_;
    return places;
}

void ListRowStore::Insert(int32_t at, std::u16string_view label) {
    std::u16string copy;
    if (InPool(label.data())) {
        copy.assign(label); // the pool may move as it grows
        label = copy;
    }
    uint32_t* places = InsertRow(at);
    CheckPoolSize(pool_.Size() + label.size());
    CopyUnits(pool_.Extend(label.size()), label.data(), label.size());
    const auto end = static_cast<uint32_t>(pool_.Size());
    for (size_t c = 1; c < stride_; ++c)
        places[c] = end;
}

void ListRowStore::Insert(int32_t at, const char16_t* label) {
    if (InPool(label)) {
        Insert(at, std::u16string_view(label));
        return;
    }
    uint32_t* places = InsertRow(at);
    const size_t end = AppendText(pool_, label);
    CheckPoolSize(end);
    for (size_t c = 1; c < stride_; ++c)
        places[c] = static_cast<uint32_t>(end);
}

void ListRowStore::Erase(int32_t row) {
    const uint32_t* places = Places(row);
    unused_ += places[stride_ - 1] - places[0];
    places_.EraseRange(static_cast<size_t>(row) * stride_, stride_);
    if (states_.Size() != 0)
        states_.Erase(static_cast<size_t>(row));
    --count_;
    CompactIfSparse();
}

void ListRowStore::Clear() {
    places_.Clear();
    count_ = 0;
    pool_.Clear();
    unused_ = 0;
    states_.Clear();
}

void ListRowStore::SetState(int32_t row, uint32_t state) {
    if (states_.Size() == 0) {
        if (state == 0)
            return;
        states_.Resize(static_cast<size_t>(count_), 0u);
    }
    states_[static_cast<size_t>(row)] = state;
}

std::u16string_view ListRowStore::Text(int32_t row, int32_t column) const {
    if (column >= Columns())
        return {};
    const uint32_t* places = Places(row);
    const size_t start = places[column];
    const size_t end = places[column + 1];
    return end > start ? std::u16string_view(pool_.Data() + start, end - start)
                       : std::u16string_view();
}

void ListRowStore::SetText(int32_t row, int32_t column, std::u16string_view text) {
    if (column >= Columns())
        AddColumns(column);
    if (InPool(text.data())) {
        const std::u16string copy(text); // the pool may move as it grows
        Replace(row, column, copy);
        return;
    }
    Replace(row, column, text);
}

void ListRowStore::SetText(int32_t row, int32_t column, const char16_t* text) {
    if (column >= Columns())
        AddColumns(column);
    uint32_t* places = Places(row);
    const size_t size = pool_.Size();
    if (places[column] == size && places[stride_ - 1] == size && !InPool(text)) {
        // A row being filled: this column and the ones after it are empty and at the end of
        // the pool, so the text goes there.
        const size_t end = AppendText(pool_, text);
        CheckPoolSize(end);
        for (size_t c = static_cast<size_t>(column) + 1; c < stride_; ++c)
            places[c] = static_cast<uint32_t>(end);
        return;
    }
    SetText(row, column, std::u16string_view(text));
}

void ListRowStore::Replace(int32_t row, int32_t column, std::u16string_view text) {
    uint32_t* places = Places(row);
    const size_t first = places[0];
    const size_t from = places[column];
    const size_t to = places[column + 1];
    const size_t last = places[stride_ - 1];
    const size_t length = text.size();
    const size_t old = to - from;
    const size_t after = last - to; // the units of the later columns
    size_t start = first;           // where the row's texts start from now on
    if (last == pool_.Size()) {
        // The row's texts end the pool: the later columns move to follow the new text, and the
        // pool grows or shrinks with them.
        const size_t end = from + length + after;
        CheckPoolSize(end);
        if (length > old)
            pool_.Extend(length - old);
        MoveUnits(pool_.Data() + from + length, pool_.Data() + to, after);
        CopyUnits(pool_.Data() + from, text.data(), length);
        pool_.Truncate(end);
    } else if (length <= old) {
        // In place: the later columns move to follow the new text, and what they no longer
        // cover is given up.
        MoveUnits(pool_.Data() + from + length, pool_.Data() + to, after);
        CopyUnits(pool_.Data() + from, text.data(), length);
        unused_ += old - length;
    } else {
        // Longer, with texts of other rows after it: the row's texts move to the end.
        const size_t before = from - first;
        start = pool_.Size();
        CheckPoolSize(start + before + length + after);
        char16_t* out = pool_.Extend(before + length + after);
        const char16_t* pool = pool_.Data();
        CopyUnits(out, pool + first, before);
        CopyUnits(out + before, text.data(), length);
        CopyUnits(out + before + length, pool + to, after);
        unused_ += last - first;
    }
    // Places wrap around like the unsigned values they are; the results are in range.
    const auto shift = static_cast<uint32_t>(start - first);
    const auto grown = static_cast<uint32_t>(length - old);
    for (size_t c = 0; c <= static_cast<size_t>(column); ++c)
        places[c] += shift;
    for (size_t c = static_cast<size_t>(column) + 1; c < stride_; ++c)
        places[c] += shift + grown;
    CompactIfSparse();
}

void ListRowStore::AddColumns(int32_t column) {
    const size_t stride = static_cast<size_t>(column) + 2;
    if (count_ > 0) {
        // Row by row from the last, each moved to its wider place, the new columns empty.
        places_.Extend(static_cast<size_t>(count_) * (stride - stride_));
        uint32_t* places = places_.Data();
        for (size_t row = static_cast<size_t>(count_); row-- > 0;) {
            const uint32_t* was = places + row * stride_;
            uint32_t* now = places + row * stride;
            const uint32_t end = was[stride_ - 1];
            for (size_t c = stride; c-- > stride_;)
                now[c] = end;
            for (size_t c = stride_; c-- > 0;)
                now[c] = was[c];
        }
    }
    stride_ = stride;
}

void ListRowStore::CompactIfSparse() {
    if (unused_ < CompactFrom || unused_ * 2 < pool_.Size())
        return;
    PlainArray<char16_t> pool;
    pool.Reserve(pool_.Size() - unused_);
    for (int32_t row = 0; row < count_; ++row) {
        uint32_t* places = Places(row);
        const size_t first = places[0];
        const size_t length = places[stride_ - 1] - first;
        const auto shift = static_cast<uint32_t>(pool.Size() - first);
        CopyUnits(pool.Extend(length), pool_.Data() + first, length);
        for (size_t c = 0; c < stride_; ++c)
            places[c] += shift;
    }
    pool_ = std::move(pool);
    unused_ = 0;
}

size_t ListRowStore::TextBytes() const {
    return (pool_.Size() - unused_) * sizeof(char16_t);
}

size_t ListRowStore::OverheadBytes() const {
    return places_.CapacityBytes() + pool_.CapacityBytes() + states_.CapacityBytes() - TextBytes();
}

} // namespace platform
