#include "platform/frontends/terminal/terminal_frontend.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

TEST(ClipboardSequence, Base64BetweenTheClipboardEscapeAndBell) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"f", "Zg=="},
        {"fo", "Zm8="},
        {"foo", "Zm9v"},
        {"K\xc3\xa4se", "S8Okc2U="},
        {"\xff\xfe", "//4="},
        // Control characters are left out: "a\x1b[201~b" must not end a bracketed paste.
        {"a\x1b[201~b", "YVsyMDF+Yg=="},
        {"x\r\x07\x7f\xc2\x9b\xc2\xa0y", "eMKgeQ=="},
        {"a\tb\nc", "YQliCmM="},
    };
    for (const auto& [text, base64] : cases)
        EXPECT_EQ(ClipboardSequence(text), "\x1b]52;c;" + base64 + "\a") << text;
}

} // namespace
} // namespace platform
