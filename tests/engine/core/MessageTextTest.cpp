#include "engine/core/MessageText.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

using namespace lantern;

// Cut texts keep the bytes of their first 200 characters, then "... (N bytes)".
TEST(MessageText, QuotesABoundedPrefixWithTheWholeLength) {
    struct Case {
        const char* what;
        std::string text;
        std::size_t keptBytes; // the whole text when it is not cut
    };
    std::string accents;
    for (int i = 0; i < 201; ++i)
        accents += "\xc3\xa9"; // two bytes, one character
    const Case cases[] = {
        {"short", "Player", 6},
        {"200 characters stay whole", std::string(200, 'x'), 200},
        {"201 characters", std::string(201, 'x'), 200},
        {"10 MB", std::string(10 << 20, 'x'), 200},
        {"counted by character, cut between them", accents, 400},
    };
    for (const auto& c : cases) {
        const bool cut = c.keptBytes < c.text.size();
        const std::string expected =
            c.text.substr(0, c.keptBytes) + (cut ? fmt::format("... ({} bytes)", c.text.size()) : "");
        EXPECT_EQ(clipped(c.text), expected) << c.what;
    }
}

TEST(MessageText, PrintableHidesControlsAndIsBounded) {
    EXPECT_EQ(printable("a\nb\x1b[2J"), "a?b?[2J");
    EXPECT_EQ(printable(std::string(300, '\n')), std::string(200, '?').append("... (300 bytes)"));
}
