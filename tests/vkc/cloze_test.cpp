/*
 * Checks what cloze markup yields: the numbers in a text, rising and each once, the question for
 * one number, and the answer with well-formed markup reduced to its words. One table of short
 * texts, nested and broken ones among them, goes through all three functions. The other test uses
 * 100000 openers to check that length and depth do no harm.
 */
#include <gtest/gtest.h>

#include "tools/vkc/cloze.h"

namespace {

struct Case {
    const char* text;
    std::vector<int> numbers;
    std::vector<const char*> questions; // one per number
    const char* answer;
};

TEST(Cloze, CardsOfEachNumber) {
    const Case cases[] = {
        {"plain text", {}, {}, "plain text"},
        {"{{c1::Paris}} is in {{c2::France::country}}",
         {1, 2},
         {"[...] is in France", "Paris is in [country]"},
         "Paris is in France"},
        {"{{c1::a}} and {{c1::b::hint}}", {1}, {"[...] and [hint]"}, "a and b"},
        {"x {{c1::b {{c2::c}} d}} y", {1, 2}, {"x [...] y", "x b [...] d y"}, "x b c d y"},
        {"{{c3::three}} {{c1::one}}", {1, 3}, {"three [...]", "[...] one"}, "three one"},
        // Unclosed or malformed openers stay as written.
        {"{{c1::open", {}, {}, "{{c1::open"},
        {"{{c1::open::hint", {}, {}, "{{c1::open::hint"},
        {"{{c::x}} {{c0::y}} {{cx::z}}", {}, {}, "{{c::x}} {{c0::y}} {{cx::z}}"},
        {"{{c1::x {{c2::y::z}}", {2}, {"{{c1::x [z]"}, "{{c1::x y"},
        {"a }} b :: c", {}, {}, "a }} b :: c"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ClozeNumbers(c.text), c.numbers);
        for (size_t i = 0; i < c.numbers.size(); ++i)
            EXPECT_EQ(ClozeQuestion(c.text, c.numbers[i]), c.questions[i]);
        EXPECT_EQ(ClozeAnswer(c.text), c.answer);
    }
}

TEST(Cloze, HostileInputStaysLinearAndShallow) {
    // A reader that called itself for each opener could run out of stack here, and one that
    // searched the rest of the text each time would take quadratic time.
    std::string openers;
    for (int i = 0; i < 100000; ++i)
        openers += "{{c1::";
    EXPECT_EQ(ClozeAnswer(openers), openers);
    std::string nested = openers;
    for (int i = 0; i < 100000; ++i)
        nested += "}}";
    EXPECT_EQ(ClozeNumbers(nested), std::vector<int>{1});
}

} // namespace
