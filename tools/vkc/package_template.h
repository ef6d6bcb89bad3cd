#pragma once
// Card templates of deck packages rendered into the HTML of one side of a card: field
// references with their filters, {{#F}}...{{/F}} and {{^F}}...{{/F}} sections, and the special
// fields. What cannot be shown as text (typing boxes, speech) renders as nothing; the caller
// makes the HTML plain text afterwards.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

struct CardFields {
    const std::vector<std::string>* names = nullptr; // the note type's fields, in order
    std::vector<std::string_view> values;            // the note's, in the same order
    std::string_view tags;
    std::string_view noteType;
    std::string_view deck;
    std::string_view cardName;
    int cloze = 0; // the cloze number the card asks; 0 for a card of a normal note type
};

enum class CardSide { Question, Answer };

// A side longer than this, in bytes of HTML, is far beyond what an entry holds: rendering stops
// there, so that a template that repeats a long field cannot fill memory.
constexpr size_t MaxCardSideBytes = size_t(16) << 20;

// One side of the card into out. {{FrontSide}} is left out of the answer: a course shows A
// beside B. False, with out empty, when it would be longer than MaxCardSideBytes.
bool RenderCardSide(std::string_view tmpl, const CardFields& card, CardSide side, std::string& out);

// The cloze numbers of the fields that the template shows through a cloze filter, ascending.
std::vector<int> TemplateClozeNumbers(std::string_view tmpl, const CardFields& card);
