#pragma once
// Cloze deletions as flashcard programs write them: {{c1::answer}} or {{c1::answer::hint}},
// possibly nested. One card is asked per cloze number; the texts stay in their own markup
// (plain text or HTML), so the caller makes them plain afterwards when they hold HTML.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// Each card is the whole text again: more cards than anyone makes of one text are refused, so
// that the time taken cannot grow with the text times its number of cards.
constexpr size_t MaxClozeCards = 100;

// The cloze numbers the text holds, ascending and distinct; empty when it holds none.
std::vector<int> ClozeNumbers(std::string_view text);

// The question of card `number`: its deletions as "[...]", or "[hint]" when they have a hint,
// and every other deletion as its answer.
std::string ClozeQuestion(std::string_view text, int number);

// The whole text: every deletion as its answer.
std::string ClozeAnswer(std::string_view text);
