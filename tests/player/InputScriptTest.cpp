/*
 * Checks how script text becomes commands, with no engine involved. splitWords deals with the
 * quotes and comments of a single line; InputScript::parse takes the whole text and gives either
 * the commands or a list of errors with the source name and line. A command's `when` tells whether
 * its frame, its time or neither applies.
 */
#include "player/InputScript.h"

#include <gtest/gtest.h>

using namespace lantern;

TEST(InputScript, SplitsWordsWithQuotesAndComments) {
    std::vector<std::string> words;
    ASSERT_TRUE(splitWords(R"(at 5 click "Canvas/Pause Panel/Resume"  # comment)", words));
    EXPECT_EQ(words, (std::vector<std::string>{"at", "5", "click", "Canvas/Pause Panel/Resume"}));
    ASSERT_TRUE(splitWords(R"(at 1 log "say \"hi\" \\ # not a comment")", words));
    // Inside quotes an escaped quote and a doubled backslash each become one character, and # is
    // plain text. Outside quotes, as in the first line above, # starts a comment.
    EXPECT_EQ(words.back(), R"(say "hi" \ # not a comment)");
    EXPECT_FALSE(splitWords(R"(at 1 click "open)", words));
}

TEST(InputScript, ReadsTimesAndStoreLines) {
    std::vector<std::string> errors;
    auto script = InputScript::parse("store int SavedScene 2\n\nat 10 press Escape\nat 2.5s dump scene\n",
                                     "s.txt", errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0]);
    const auto& c = script->commands();
    ASSERT_EQ(c.size(), 3u);
    EXPECT_EQ(c[0].when, ScriptCommand::When::BeforeRun);
    EXPECT_EQ(c[1].when, ScriptCommand::When::Frame);
    EXPECT_EQ(c[1].frame, 10);
    EXPECT_EQ(c[1].line, 3);
    EXPECT_EQ(c[2].when, ScriptCommand::When::Time);
    EXPECT_DOUBLE_EQ(c[2].time, 2.5);
}

TEST(InputScript, ErrorsNameTheLine) {
    struct Case {
        const char* line;
        const char* error;
    };
    const Case cases[] = {
        {"at 0 press Escape", "s.txt:1: bad time '0': a frame number from 1, or seconds like 2.5s"},
        {"at -2s press Escape", "s.txt:1: bad time '-2s': a frame number from 1, or seconds like 2.5s"},
        {"at 3 prss Escape", "s.txt:1: unknown command 'prss'"},
        {"at 3 press", "s.txt:1: 'press' takes 1 to 1 arguments, got 0"},
        {"at 3 touch slide 1 2 3", "s.txt:1: touch phase must be begin, move, end or cancel, got 'slide'"},
        {"at 3 touch end 1 2 3", "s.txt:1: 'touch end' takes ID"},
        {"store bool X 1", "s.txt:1: expected 'store int|float|string KEY VALUE'"},
        {"press Escape",
         "s.txt:1: expected 'at FRAME COMMAND ...', 'at SECONDSs COMMAND ...' or 'store ...'"},
        {"at 3 click \"open", "s.txt:1: unterminated quote"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> errors;
        EXPECT_FALSE(InputScript::parse(c.line, "s.txt", errors)) << c.line;
        // One mistake gives exactly one message, with no further errors following from it.
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0], c.error);
    }
}
