/*
 * Checks the escaping that keeps each log entry on a single line. Control characters and Unicode
 * line separators become visible \xNN text, while other bytes pass through unchanged. The second
 * test shows that the log applies this before sinks and the stored history receive the text.
 */
#include "engine/core/Log.h"

#include <gtest/gtest.h>

using namespace lantern;

using namespace std::string_literals;

TEST(OneLine, EscapesControlsAndKeepsEverythingElse) {
    struct Case {
        const char* what;
        std::string text;
        std::string expected;
    };
    // Each escaped byte becomes \x and two uppercase hex digits, so a line break turns into \x0A.
    // Some literals are split in two because a C++ hex escape takes in every hex digit after it:
    // "\x9b31" would be read as one number.
    const Case cases[] = {
        {"plain text, quotes and backslashes", R"(Scene 'A' \n "q" C:\x)", R"(Scene 'A' \n "q" C:\x)"},
        {"UTF-8 text", "Garde la lumière ✓ 日本 😀", "Garde la lumière ✓ 日本 😀"},
        {"a line break", "Bogus\nframe 0 t=0.000 info FORGED LINE",
         "Bogus\\x0Aframe 0 t=0.000 info FORGED LINE"},
        {"carriage return and tab", "a\rb\tc", "a\\x0Db\\x09c"},
        {"NUL", "a\0b"s, "a\\x00b"},
        {"an escape sequence", "\x1b[2Jred", "\\x1B[2Jred"},
        {"DEL", "a\x7f", "a\\x7F"},
        {"C1 CSI, UTF-8 encoded",
         "a\xc2\x9b"
         "31m",
         "a\\xC2\\x9B31m"},
        {"C1 CSI, a lone byte",
         "a\x9b"
         "31m",
         "a\\x9B31m"},
        {"line and paragraph separators",
         "a\xe2\x80\xa8"
         "b\xe2\x80\xa9",
         "a\\xE2\\x80\\xA8b\\xE2\\x80\\xA9"},
        {"a stray byte above C1 stays", "x\xff", "x\xff"},
        {"a truncated sequence: its lead stays, the lone continuation goes", "a\xe2\x80", "a\xe2\\x80"},
        {"an overlong NUL", "a\xc0\x80", "a\xc0\\x80"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(oneLine(c.text), c.expected) << c.what;
}

// What is kept and what the sinks see is the escaped text, so no reader of the log can split it.
TEST(OneLine, EveryLogLineIsOneLine) {
    Log log;
    std::vector<std::string> seen;
    log.addSink([&](const LogLine& line) { seen.push_back(line.text); });
    // The line break comes in through a format argument, so escaping the format string alone would
    // not be enough.
    log.error("Unknown type '{}'", "Bogus\nframe 0 t=0.000 info FORGED LINE");
    log.info("plain");
    const std::vector<std::string> expected{"Unknown type 'Bogus\\x0Aframe 0 t=0.000 info FORGED LINE'",
                                            "plain"};
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(log.texts(), expected);
}
