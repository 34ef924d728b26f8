#include "player/HeadlessRun.h"
#include "tests/player/RunOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace lantern;

namespace {

using test::kDemo;
using Output = test::RunOutput;

Output run(const RunOptions& options) {
    return test::capture(
        [&](std::ostream& out, std::ostream& err) { return runHeadless(options, out, err); });
}

} // namespace

TEST(HeadlessRun, DemoContinuesAcrossTwoRunsOnOneStore) {
    test::TempFolder dir;
    RunOptions first{kDemo, kDemo / "scripts/walkthrough.txt", {}, 1.0 / 60.0, 0, dir.path() / "store.db"};
    Output a = run(first);
    ASSERT_EQ(a.status, 0) << a.err;
    EXPECT_TRUE(a.has("frame 2 t=0.033 dump scene = 0 \"Main Menu\""));
    EXPECT_TRUE(a.has("frame 12 t=0.200 dump scene = 1 \"Scene 1\""));
    EXPECT_TRUE(a.has("frame 30 t=0.333 info Scene 1: game saved"));
    EXPECT_TRUE(a.has("frame 31 t=0.333 dump store SavedScene = int 1"));
    EXPECT_TRUE(a.has("frame 80 t=1.083 dump store GameObjectActive_Gate = int 0"));
    EXPECT_TRUE(a.has("frame 114 t=1.417 dump store SavedScene = int 1")) << a.out;
    EXPECT_TRUE(a.has("frame 114 t=1.417 dump store LoadSaved = int 1"));
    EXPECT_TRUE(a.has("frame 114 t=1.417 dump World/Gate activeSelf = false"));
    EXPECT_TRUE(a.has("frame 124 t=1.417 dump store SavedScene = int 2"));
    EXPECT_TRUE(a.has("frame 130 t=1.417 info Application quit requested."));
    EXPECT_EQ(a.out.find(" error "), std::string::npos) << a.out;

    RunOptions second = first;
    second.script = kDemo / "scripts/continue.txt";
    Output b = run(second);
    ASSERT_EQ(b.status, 0) << b.err;
    EXPECT_TRUE(b.has("frame 2 t=0.033 dump store SavedScene = int 2"));
    EXPECT_TRUE(b.has("frame 7 t=0.117 dump scene = 2 \"Scene 2\"")) << b.out;
    EXPECT_TRUE(b.has("frame 7 t=0.117 dump World/Gate activeSelf = false"));
    EXPECT_TRUE(b.has("frame 16 t=0.167 dump scene = 2 \"Scene 2\""));
    EXPECT_TRUE(b.has("frame 22 t=0.167 info Application quit requested."));
}

TEST(HeadlessRun, SameInputsPrintTheSameLines) {
    test::TempFolder dir;
    auto once = [&](const std::string& name) {
        RunOptions o{kDemo, kDemo / "scripts/walkthrough.txt", {}, 1.0 / 60.0, 7, dir.path() / name};
        return run(o).out;
    };
    EXPECT_EQ(once("a.db"), once("b.db"));
}

TEST(HeadlessRun, ScriptProblemsGoToStandardErrorWithTheLine) {
    test::TempFolder dir;
    RunOptions o{
        kDemo, dir.write("bad.txt", "at 1 dump scene\nat 2 jump\n"), {}, 1.0 / 60.0, 0, dir.path() / "s.db"};
    Output r = run(o);
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("bad.txt:2: unknown command 'jump'"), std::string::npos) << r.err;
    EXPECT_TRUE(r.out.empty());
}

TEST(HeadlessRun, RuntimeScriptErrorsAreLoggedAndTheRunGoesOn) {
    test::TempFolder dir;
    const std::filesystem::path script =
        dir.write("s.txt", "at 1 click Nowhere\n"
                           "at 2 call Menu MainMenu.Fly\n"
                           "at 3 set Menu UrlOpener.Url 5\n"
                           "at 4 set Menu UrlOpener.Url \"\\\"https://x.org\\\"\"\n"
                           "at 4 dump Menu UrlOpener.Url\n");
    Output r = run({kDemo, script, {}, 1.0 / 60.0, 0, dir.path() / "s.db"});
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string file = (dir.path() / "s.txt").string();
    EXPECT_TRUE(r.has("frame 1 t=0.000 error " + file + ":1: no object 'Nowhere'")) << r.out;
    EXPECT_TRUE(r.has("frame 2 t=0.017 error " + file + ":2: 'Menu' has no operation 'MainMenu.Fly'"))
        << r.out;
    EXPECT_TRUE(r.has("frame 3 t=0.033 error " + file + ":3: UrlOpener.Url: expected string, got integer"))
        << r.out;
    EXPECT_TRUE(r.has("frame 4 t=0.067 dump Menu UrlOpener.Url = \"https://x.org\"")) << r.out;
}

TEST(HeadlessRun, StoreLinesAreWrittenBeforeTheGameStarts) {
    test::TempFolder dir;
    const std::filesystem::path script =
        dir.write("s.txt", "store int SavedScene 3\nstore int LoadSaved 1\n"
                           "at 1 click \"Canvas/Load Game\"\nat 2 dump scene\n");
    Output r = run({kDemo, script, {}, 1.0 / 60.0, 0, dir.path() / "s.db"});
    EXPECT_TRUE(r.has("frame 2 t=0.033 dump scene = 3 \"Scene 3\"")) << r.out;
}

TEST(HeadlessRun, FramesLimitAndBadProject) {
    test::TempFolder dir;
    Output r = run({kDemo, {}, 5, 1.0 / 60.0, 0, dir.path() / "s.db"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out.find("frame 6 "), std::string::npos);

    Output missing = run({dir.path() / "nothing-here", {}, 5, 1.0 / 60.0, 0, dir.path() / "s.db"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_FALSE(missing.err.empty());
}

TEST(HeadlessRun, CheckPassesOnTheDemo) {
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_EQ(checkProject(kDemo, out, err), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("Lantern Demo: 5 scenes, 0 errors, 0 warnings"), std::string::npos) << out.str();
}
