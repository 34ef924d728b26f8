#include "engine/core/Time.h"
#include "engine/ui/Dropdown.h"
#include "player/ScriptPlayer.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace lantern;

namespace {

ScriptPlayer parsed(const std::string& text) {
    std::vector<std::string> errors;
    auto script = InputScript::parse(text, "s.txt", errors);
    EXPECT_TRUE(script) << (errors.empty() ? "" : errors[0]);
    return ScriptPlayer(std::move(*script));
}

} // namespace

// Lines written in any order run at their moment; lines due together, by frame or by game time,
// run in file order; dumps read the frame once it has run.
TEST(ScriptPlayerOrder, EachMomentRunsItsLinesInFileOrder) {
    test::TestEngine t;
    ScriptPlayer player =
        parsed("at 3 log c1\n"
               "at 1 log a\n"
               "at 0.02s log t1\n" // frame 3 is the first to start after 0.02 s
               "at 3 dump timescale\n"
               "at 3 log c2\n"
               "at 0.5s log late\n" // at twice the speed from frame 4, frame 18 starts at 0.5 s
               "at 2 log b\n"
               "at 0.03s log t2\n"
               "at 3 timescale 2\n");
    std::vector<std::string> seen;
    t.log.addSink([&](const LogLine& line) { seen.push_back(fmt::format("{} {}", line.frame, line.text)); });
    auto print = [&](const std::string& line, std::optional<LineMoment>) {
        seen.push_back(fmt::format("{} {}", t.engine.time().frameCount(), line));
    };
    std::int64_t frame = 1;
    for (; !player.finished(); ++frame) {
        ASSERT_LE(frame, 100);
        player.beforeFrame(t.engine, frame, print);
        t.engine.frame(1.0 / 60.0);
        player.afterFrame(t.engine, frame, print);
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"1 a", "2 b", "3 c1", "3 t1", "3 c2", "3 t2",
                                              "3 dump timescale = 2.0", "18 late"}));
}

// A command that cannot be carried out, or a huge word, gives a line that quotes a bounded part
// of it; the line after it still runs. A value too deep to read is refused with the script.
TEST(ScriptPlayerOrder, RuntimeErrorsQuoteABoundedPrefix) {
    test::TestEngine t;
    t.world().createObject("Menu")->addComponent<Dropdown>();
    const std::string path(1 << 20, 'p');
    ScriptPlayer player = parsed("at 1 click " + path + "\nat 1 log done\n");
    auto print = [](const std::string&, std::optional<LineMoment>) {};
    player.beforeFrame(t.engine, 1, print);
    t.engine.frame(1.0 / 60.0);
    const auto errors = t.log.texts(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0], "s.txt:1: no object '" + std::string(200, 'p') + "... (1048576 bytes)'");
    EXPECT_TRUE(t.log.contains("done"));

    const std::string nested = std::string(100000, '[') + std::string(100000, ']');
    std::vector<std::string> refused;
    EXPECT_FALSE(InputScript::parse("at 1 set Menu Dropdown.value " + nested + "\n", "s.txt", refused));
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_LT(refused[0].size(), 400u) << refused[0].substr(0, 400);
}
