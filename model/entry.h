#pragma once
// One entry of a lesson: the texts A and B and the learner's last mark.

#include <cstdint>

struct Entry {
    Entry();
    Entry(const char16_t* a, const char16_t* b);
    ~Entry();
    Entry(const Entry&) = delete;
    Entry& operator=(const Entry&) = delete;

    // Stores the score and its decimal text together. A score whose text is longer than
    // scoreText holds (below -9999 or above 99999) keeps its full value in score; the text is
    // cut to its first five characters.
    void SetScore(int32_t value);

    char16_t* textA = nullptr;
    char16_t* textB = nullptr;
    int32_t score = 0;
    char16_t scoreText[6] = {u'0', 0, 0, 0, 0, 0};
};
