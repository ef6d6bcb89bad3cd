#include "model/entry.h"

#include "model/string_heap.h"

#include <cstdio>

Entry::Entry() = default;

Entry::Entry(const char16_t* a, const char16_t* b) : textA(DupString(a)), textB(DupString(b)) {}

Entry::~Entry() {
    FreeString(textA);
    FreeString(textB);
}

void Entry::SetScore(int32_t value) {
    score = value;
    char digits[16];
    int length = std::snprintf(digits, sizeof digits, "%i", static_cast<int>(value));
    int kept = length < 5 ? length : 5;
    for (int i = 0; i < kept; ++i) {
        scoreText[i] = static_cast<char16_t>(digits[i]);
    }
    scoreText[kept] = 0;
}
