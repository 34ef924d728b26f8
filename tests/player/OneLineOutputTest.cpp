/*
 * Feeds line breaks, terminal escape sequences and huge values into the places where data is
 * printed: a headless run, a project check and the application's log. Each must print control
 * characters as \xNN, so that one message stays one line, and quote long values only in part. The
 * hostile project is shared by the first two tests; the others build their own input.
 */
#include "engine/app/Application.h"
#include "player/HeadlessRun.h"
#include "tests/player/RunOutput.h"
#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

using namespace lantern;

namespace {

// Every line of `text` starts with one of `starts`, and no byte of it is a control character
// but the line ends.
void expectOnlyLinesStartingWith(const std::string& text, std::initializer_list<std::string_view> starts) {
    // A raw line break in a name would split its line in two here, and the second half would have
    // to start with an allowed word to pass. An empty line fails as well.
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_TRUE(std::any_of(starts.begin(), starts.end(), [&](auto s) { return line.starts_with(s); }))
            << line;
        EXPECT_TRUE(std::none_of(line.begin(), line.end(), [](char c) {
            // Where char is signed, the bytes of non-ASCII text are negative and would count as
            // below 0x20 without the cast.
            return static_cast<unsigned char>(c) < 0x20;
        })) << line;
    }
}

// A project whose names carry a line break, a NUL and terminal escape sequences.
void writeHostileProject(const test::TempFolder& dir) {
    dir.write("project.json", R"({"name": "T\nerror: forged", "scenes": ["S"], "tags": ["\u001b[31mred"]})");
    dir.write("scenes/S.json", R"({"objects": [
        {"name": "Crate", "tag": "\u001b[31mred"},
        {"name": "Box\u0000\u001b]0;title\u0007", "tag": "\u001b[2J",
         "components": [{"type": "Bogus\nframe 0 t=0.000 info FORGED LINE"}]}]})");
}

} // namespace

TEST(OneLineOutput, RunPrintsNamesFromDataEscaped) {
    test::TempFolder dir;
    writeHostileProject(dir);
    const auto script = dir.write("s.txt", "at 1 dump Crate tag\n");
    const test::RunOutput r = test::capture([&](std::ostream& out, std::ostream& err) {
        return runHeadless({dir.path(), script, 1, 1.0 / 60.0, 0, dir.path() / "s.db"}, out, err);
    });
    ASSERT_EQ(r.status, 0) << r.err;
    expectOnlyLinesStartingWith(r.out, {"frame "});
    // The forged part begins with "frame " like a genuine line, so the check of line starts could
    // not tell it apart. Finding the escaped text within the message does.
    EXPECT_NE(r.out.find("unknown component type 'Bogus\\x0Aframe 0 t=0.000 info FORGED LINE'"),
              std::string::npos)
        << r.out;
    EXPECT_NE(r.out.find("tag '\\x1B[2J' is not defined"), std::string::npos) << r.out;
    // A value that a script reads back is escaped too, not just the names in error messages.
    EXPECT_TRUE(r.has("frame 1 t=0.017 dump Crate tag = \\x1B[31mred")) << r.out;
}

TEST(OneLineOutput, CheckPrintsProblemsAndTheNameEscaped) {
    test::TempFolder dir;
    writeHostileProject(dir);
    const test::RunOutput r = test::capture(
        [&](std::ostream& out, std::ostream& err) { return checkProject(dir.path(), out, err); });
    EXPECT_EQ(r.status, 1);
    // The third start is the summary line, which opens with the project's name; its line break
    // must show as \x0A.
    expectOnlyLinesStartingWith(r.out, {"error: ", "warning: ", "T\\x0Aerror: forged: 1 scenes"});
    EXPECT_NE(r.out.find("'Bogus\\x0Aframe 0 t=0.000 info FORGED LINE'"), std::string::npos) << r.out;
}

// A huge type name and a reference that holds a wide list are quoted by 200 characters.
TEST(OneLineOutput, CheckQuotesABoundedPrefixOfHugeValues) {
    test::TempFolder dir;
    dir.write("project.json", R"({"name": "T", "scenes": ["S"]})");
    // Grows to 50001 ones, about 150000 bytes of JSON, where a single reference is expected.
    std::string list = "[1";
    for (int i = 0; i < 50000; ++i)
        list += ", 1";
    list += "]";
    dir.write("scenes/S.json",
              R"({"objects": [{"name": "A", "components": [{"type": ")" + std::string(1 << 20, 'x') +
                  R"("}, {"type": "Canvas", "fields": {"worldCamera": {"component": )" + list + "}}}]}]}");
    const test::RunOutput r = test::capture(
        [&](std::ostream& out, std::ostream& err) { return checkProject(dir.path(), out, err); });
    std::istringstream lines(r.out);
    // Holds for each line of the report, so neither the type name of 1048576 bytes nor the list
    // can come through whole.
    for (std::string line; std::getline(lines, line);)
        EXPECT_LT(line.size(), 500u) << line.substr(0, 500);
    EXPECT_NE(r.out.find("xxx... (1048576 bytes)'"), std::string::npos);
    EXPECT_NE(r.out.find("got {\"component\": [1, 1, "), std::string::npos) << r.out.substr(0, 1000);
}

TEST(OneLineOutput, ARefusedAddressIsLoggedEscaped) {
    test::TestEngine t;
    // Refused for its scheme, so nothing is opened; the address still ends up in the log, where
    // its line break must be escaped.
    t.engine.app().openUrl("ftp://x\nframe 0 t=0.000 info FORGED");
    EXPECT_EQ(
        t.log.texts(LogLevel::Error),
        std::vector<std::string>{"Refused to open 'ftp://x\\x0Aframe 0 t=0.000 info FORGED': only http and "
                                 "https addresses are opened."});
}
