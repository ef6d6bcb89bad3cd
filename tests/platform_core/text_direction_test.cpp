// The direction a paragraph reads in, from its first strong character.

#include "platform/render/text_direction.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextDirection, TheFirstStrongCharacterDecides) {
    const struct {
        std::u16string text;
        bool rightToLeft;
    } cases[] = {
        {u"", false},
        {u"dog", false},
        {u"\u05E9\u05DC\u05D5\u05DD", true},         // Hebrew
        {u"\u0645\u0631\u062D\u0628\u0627", true},   // Arabic
        {u"  12, (\u05E9\u05DC\u05D5\u05DD)", true}, // digits and punctuation first
        {u"\u0661\u0662 \u0645\u0631", true},        // Arabic digits decide nothing
        {u"\u0661\u0662", false},                    // nor alone
        {u"dog \u05E9\u05DC\u05D5\u05DD", false},    // the first strong one is Latin
        {u"\u05E9 dog", true},                       // and the other way round
        {u"\u00E9t\u00E9", false},                   // Latin with accents
        {u"\u4E2D\u6587", false},                    // Chinese
        {u"\U0001F600 \u05E9", true},                // an emoji decides nothing
        {u"\U00010900", true},                       // Phoenician, beyond the BMP
        {u"\u2192 \u00D7 ...", false},               // symbols only
    };
    for (const auto& c : cases)
        EXPECT_EQ(platform::ReadsRightToLeft(c.text), c.rightToLeft)
            << std::string(c.text.begin(), c.text.end());
}

} // namespace
