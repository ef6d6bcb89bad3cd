/*
 * Checks that ClipboardSequence wraps the text's bytes, Base64 encoded, in the terminal's OSC 52
 * clipboard escape.
 */
#include "platform/frontends/terminal/terminal_frontend.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ClipboardSequence, Base64BetweenTheClipboardEscapeAndBell) {
    // One, two and three bytes give two, one and no padding signs.
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"K\xc3\xa4se", "S8Okc2U="},
        {"\xff\xfe", "//4="},
    };
    for (const auto& [text, base64] : cases)
        EXPECT_EQ(ClipboardSequence(text), "\x1b]52;c;" + base64 + "\a") << text;
}

} // namespace
} // namespace platform
