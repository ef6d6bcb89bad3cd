#pragma once
// One entry of a lesson: the texts A and B and the learner's last mark.

#include <cstddef>
#include <cstdint>

struct Entry {
    Entry();
    Entry(const char16_t* a, const char16_t* b);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // Entries are made and destroyed one at a time by their lesson, a million in a big course:
    // they come from a pool of their own rather than one by one from the general heap.
    static void* operator new(size_t bytes);
    static void operator delete(void* block);

    // Stores the score and its decimal text together. A score whose text is longer than
    // scoreText holds (below -9999 or above 99999) keeps its full value in score; the text is
    // cut to its first five characters.
    void SetScore(int32_t value);

    char16_t* textA = nullptr;
    char16_t* textB = nullptr;
    int32_t score = 0;
    char16_t scoreText[6] = {u'0', 0, 0, 0, 0, 0};
};

// Entries alive now (made and not yet destroyed).
size_t LiveEntryCount();

// Writes value in decimal as "%i" does ("-" for a negative value, no leading zeros) into
// text, cut to its first capacity - 1 characters and always terminated; returns the length.
size_t FormatScore(int32_t value, char16_t* text, size_t capacity);
