/*
 * Checks the script reader by itself, with no project and no engine. splitWords cuts one line into
 * words; InputScript::parse reads a whole text and gives either a script of timed commands or
 * nothing plus messages in the caller's list. The name passed to parse, "s.txt" throughout, is
 * only the prefix of those messages. Because no project is known at this stage, objects and fields
 * in these lines need not exist; just the form of a line is judged.
 */
#include "player/InputScript.h"

#include <gtest/gtest.h>

using namespace lantern;

// Quotes hold a path with spaces together as one word, and a # outside them cuts off the rest of
// the line.
TEST(InputScript, SplitsWordsWithQuotesAndComments) {
    std::vector<std::string> words;
    ASSERT_TRUE(splitWords(R"(at 5 click "Canvas/Pause Panel/Resume"  # comment)", words));
    EXPECT_EQ(words, (std::vector<std::string>{"at", "5", "click", "Canvas/Pause Panel/Resume"}));
    ASSERT_TRUE(splitWords(R"(at 1 log "say \"hi\" \\ # not a comment")", words));
    EXPECT_EQ(words.back(), R"(say "hi" \ # not a comment)");
    // A quote left open is reported by the return value; parse turns that into "unterminated
    // quote".
    EXPECT_FALSE(splitWords(R"(at 1 click "open)", words));
}

TEST(InputScript, ReadsTimesAndStoreLines) {
    std::vector<std::string> errors;
    auto script = InputScript::parse("store int SavedScene 2\n\nat 10 press Escape\nat 2.5s dump scene\n",
                                     "s.txt", errors);
    ASSERT_TRUE(script) << (errors.empty() ? "" : errors[0]);
    const auto& c = script->commands();
    ASSERT_EQ(c.size(), 3u);
    // The kind in `when` tells which of the other fields to read: a number alone fills `frame`,
    // one with an s after it fills `time`, and a store line has neither.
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
    // Counts and positions leave out the time and the command itself: in "pointer down 1 y" the y
    // is argument 3, and "pointer down 1 2 0 9" has 5 arguments. Some lines pass the command's
    // overall count and fail on their variant, as "touch end 1 2 3" does. 9223372036854775807 is
    // the largest signed 64-bit number, so it is read and then refused by the cap, while one more
    // is no valid time at all. In the bad JSON value, 1:6 is a place in the value, not in the
    // script line.
    const Case cases[] = {
        {"at 0 press Escape", "s.txt:1: bad time '0': a frame number from 1, or seconds like 2.5s"},
        {"at -2s press Escape", "s.txt:1: bad time '-2s': a frame number from 1, or seconds like 2.5s"},
        {"at 3 prss Escape", "s.txt:1: unknown command 'prss'"},
        {"at 3 press", "s.txt:1: 'press' takes 1 to 1 arguments, got 0"},
        {"at 3 pointer down 1 2 0 9", "s.txt:1: 'pointer' takes 3 to 4 arguments, got 5"},
        {"at 3 end now", "s.txt:1: 'end' takes 0 to 0 arguments, got 1"},
        {"at 3 touch slide 1 2 3", "s.txt:1: touch phase must be begin, move, end or cancel, got 'slide'"},
        {"at 3 touch end 1 2 3", "s.txt:1: 'touch end' takes ID"},
        {"at 3 touch move 1", "s.txt:1: 'touch move' takes ID X Y"},
        {"at 3 pointer press 1 2", "s.txt:1: pointer action must be down, move or up, got 'press'"},
        {"at 3 gamepad plug 0", "s.txt:1: gamepad action must be connect or disconnect, got 'plug'"},
        {"store bool X 1", "s.txt:1: expected 'store int|float|string KEY VALUE'"},
        {"press Escape",
         "s.txt:1: expected 'at FRAME COMMAND ...', 'at SECONDSs COMMAND ...', 'store ...' or 'end'"},
        {"at 3 click \"open", "s.txt:1: unterminated quote"},
        // Past the cap of every run, so it could never run.
        {"at 50000001 log never", "s.txt:1: frame 50000001 can never run: a run ends by frame 50000000"},
        {"at 9223372036854775807 log never",
         "s.txt:1: frame 9223372036854775807 can never run: a run ends by frame 50000000"},
        {"at 9223372036854775808 log never",
         "s.txt:1: bad time '9223372036854775808': a frame number from 1, or seconds like 2.5s"},
        // Words from the file stay on one line of standard error.
        {"at 3 \"pr\x1b[2Jss\" Escape", "s.txt:1: unknown command 'pr\\x1B[2Jss'"},
        {"at 3 \"pr\rss\" Escape", "s.txt:1: unknown command 'pr\\x0Dss'"},
        // Arguments of the wrong kind, and a value that is not JSON.
        {"at 1 axis Horizontal zz", "s.txt:1: 'axis' takes a number or 'clear' as argument 2, got 'zz'"},
        {"at 1 touch begin x 1 1", "s.txt:1: 'touch' takes a whole number as argument 2, got 'x'"},
        {"at 1 pointer down 1 y", "s.txt:1: 'pointer' takes a number as argument 3, got 'y'"},
        // Mouse buttons are Mouse0 to Mouse6; a move carries none.
        {"at 1 pointer down 1 2 7", "s.txt:1: pointer button must be 0 to 6, got 7"},
        {"at 1 pointer up 1 2 -1", "s.txt:1: pointer button must be 0 to 6, got -1"},
        {"at 1 pointer move 1 2 0", "s.txt:1: 'pointer move' takes X Y, got a button '0'"},
        {"at 1 set-active Box maybe", "s.txt:1: 'set-active' takes true or false as argument 2, got 'maybe'"},
        {"at 1 place Box 1 x 3", "s.txt:1: 'place' takes a number as argument 3, got 'x'"},
        {"at 1 gamepad connect x", "s.txt:1: 'gamepad' takes a whole number as argument 2, got 'x'"},
        {"at 1 stick x 1 0.5", "s.txt:1: 'stick' takes a whole number as argument 1, got 'x'"},
        {"at 1 timescale fast", "s.txt:1: 'timescale' takes a number as argument 1, got 'fast'"},
        {"at 1 screen 800 tall", "s.txt:1: 'screen' takes a whole number as argument 2, got 'tall'"},
        {"at 1 set Box A.b [1, 2", "s.txt:1: bad value '[1, 2': 1:6: syntax error while parsing array - "
                                   "unexpected end of input; expected ']'"},
        {"at 1 set Box A.b", "s.txt:1: 'set' takes 3 to 3 arguments, got 2"},
        {"end now", "s.txt:1: a line 'end' takes nothing after it"},
    };
    for (const auto& c : cases) {
        // A fresh list for each case, so that the size below counts the messages of this line
        // alone: one mistake, one message.
        std::vector<std::string> errors;
        EXPECT_FALSE(InputScript::parse(c.line, "s.txt", errors)) << c.line;
        // Must stop the test, since errors[0] is read next and an empty list has no such element.
        ASSERT_EQ(errors.size(), 1u) << c.line;
        EXPECT_EQ(errors[0], c.error);
    }
}

// Lines at the fewest and the most words their commands take, and at each kind's variants.
TEST(InputScript, AcceptsEachCommandWithinItsArgumentCounts) {
    // Only the form has to be right here. Frame 50000000 is the cap itself and still allowed, one
    // below the first number refused in the table above; button 6 is likewise the highest. "off"
    // is taken as a truth value although the error text names just true and false.
    const char* lines[] = {
        "at 1 touch begin 0 1 2",
        "at 1 touch cancel 0",
        "at 1 pointer move 1 2",
        "at 1 pointer up 1 2 1",
        "at 1 pointer down 1 2 6",
        "at 1 gamepad connect 0",
        "at 1 gamepad connect 0 Pad",
        "at 1 call A B.C",
        "at 1 call A B.C 1",
        "at 1 dump scene",
        "at 1 dump A position",
        "at 1 place A 1 2 3",
        "at 1 end",
        "at 1 dump-audio",
        "at 1 close-ad",
        "at 1 stick 0 1 0.5",
        "at 1 log \"a b\"",
        "at 50000000 log last",
        "at 1 rotate",
        "at 1 axis Horizontal clear",
        "at 1 axis Horizontal -0.5",
        "at 1 set-active A off",
    };
    for (const char* line : lines) {
        std::vector<std::string> errors;
        // On failure the message that parse gave is printed; the check for an empty list keeps the
        // printing itself from reading past the end.
        EXPECT_TRUE(InputScript::parse(line, "s.txt", errors))
            << line << ": " << (errors.empty() ? "" : errors[0]);
    }
}

// A huge word is quoted by its first 200 characters and its length, not in full.
TEST(InputScript, ErrorsQuoteABoundedPrefixOfAHugeWord) {
    // 10 << 20 is 10485760, the byte count that the message must state.
    const std::string word(10 << 20, 'x');
    const std::string expected = "'" + std::string(200, 'x') + "... (10485760 bytes)'";
    // The same word as a command, as a time and as a touch phase, since each of the three is
    // quoted by a different message.
    const std::string lines[] = {"at 3 " + word, "at " + word + " log x", "at 3 touch " + word + " 1"};
    for (const auto& line : lines) {
        std::vector<std::string> errors;
        EXPECT_FALSE(InputScript::parse(line, "s.txt", errors));
        ASSERT_EQ(errors.size(), 1u);
        // 200 quoted characters plus the wording around them fit well within 400, so a message
        // that also repeated the word elsewhere would fail.
        EXPECT_LT(errors[0].size(), 400u);
        EXPECT_NE(errors[0].find(expected), std::string::npos) << errors[0].substr(0, 300);
    }
}

// `set` takes the rest of its line as one JSON value, as scene files write it: lists with spaces,
// strings in their own quotes, objects; a comment after the value is not part of it.
TEST(InputScript, SetTakesTheRestOfTheLineAsOneValue) {
    // The value is kept as raw JSON text, unlike the words of other commands: quotes and
    // backslashes stay, because a JSON reader still has to take them apart. In the second case the
    // first # is inside the string and remains, while the second starts a comment and goes along
    // with the spaces before it. The last case ends in a carriage return, as a file with Windows
    // line ends does, and it must not stick to the value.
    const std::pair<const char*, const char*> cases[] = {
        {"at 1 set Box A.b [1, 2, 3]", "[1, 2, 3]"},
        {R"(at 1 set "Canvas/Label" Text.text "say \"hi\" # here"  # a comment)", R"("say \"hi\" # here")"},
        {R"(at 1 set Box A.b {"ref": "Player"})", R"({"ref": "Player"})"},
        {"at 1 set Box A.b 5\r", "5"},
    };
    for (const auto& [line, value] : cases) {
        std::vector<std::string> errors;
        auto script = InputScript::parse(line, "s.txt", errors);
        ASSERT_TRUE(script) << line << ": " << (errors.empty() ? "" : errors[0]);
        // The four words are the command, the object, the field and the value, so "at 1" is not
        // among them. A value split at its spaces, such as [1, 2, 3], would give more.
        ASSERT_EQ(script->commands()[0].words.size(), 4u) << line;
        EXPECT_EQ(script->commands()[0].words[3], value);
    }
}

// A line "end" on its own ends the run once every timed line has run; "at N end" at its frame.
TEST(InputScript, EndOnItsOwnLine) {
    std::vector<std::string> errors;
    auto bare = InputScript::parse("at 5 log x\nend\n", "s.txt", errors);
    ASSERT_TRUE(bare) << (errors.empty() ? "" : errors[0]);
    // A bare "end" sets this flag and adds no command, which is why one command is left of two
    // lines.
    EXPECT_TRUE(bare->endsAfterLast());
    EXPECT_EQ(bare->commands().size(), 1u);
    auto timed = InputScript::parse("at 5 log x\nat 7 end\n", "s.txt", errors);
    ASSERT_TRUE(timed);
    // With a frame of its own, "end" is an ordinary timed command and the flag stays off.
    EXPECT_FALSE(timed->endsAfterLast());
}
