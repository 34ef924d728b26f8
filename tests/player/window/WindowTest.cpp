#include "player/window/Window.h"

#include "tests/player/RunOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

using namespace lantern;

namespace {

using test::kDemo;
using Output = test::RunOutput;

// The window under a chosen video driver, frames back to back, silent.
Output play(const char* videoDriver, const RunOptions& options) {
    setenv("SDL_VIDEODRIVER", videoDriver, 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    return test::capture([&](std::ostream& out, std::ostream& err) {
        return playInWindow(options, out, err, WindowOptions{false, false});
    });
}

RunOptions demo(const test::TempFolder& dir, std::int64_t frames, const std::string& store) {
    RunOptions o;
    o.project = kDemo;
    o.frames = frames;
    o.store = dir.path() / store;
    return o;
}

TEST(Window, WithoutADisplayItRunsHeadlessAndPrintsWhatRunPrints) {
    test::TempFolder dir;
    Output played = play("no-such-driver", demo(dir, 30, "played.db"));
    EXPECT_EQ(played.status, 0);
    EXPECT_NE(played.err.find("no display"), std::string::npos) << played.err;
    EXPECT_NE(played.err.find("running headless"), std::string::npos) << played.err;

    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runHeadless(demo(dir, 30, "run.db"), out, err), 0) << err.str();
    EXPECT_FALSE(played.out.empty());
    EXPECT_EQ(played.out, out.str());
}

TEST(Window, AShortWindowedRunEndsCleanlyAndFlushesTheStore) {
    test::TempFolder dir;
    Output r = play("dummy", demo(dir, 5, "store.db"));
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("no display"), std::string::npos) << r.err;
    EXPECT_NE(r.out.find("info "), std::string::npos) << r.out;
    EXPECT_TRUE(std::filesystem::exists(dir.path() / "store.db"));
}

TEST(Window, ScriptsPlayInTheWindowAndTheWindowFollowsTheScreen) {
    test::TempFolder dir;
    RunOptions o = demo(dir, 0, "store.db");
    o.frames.reset(); // the script's `end` closes the window
    o.script = dir.write("play.txt", "at 2 dump scene\n"
                                     "at 3 screen 640 400\n"
                                     "at 5 dump screen\n"
                                     "at 6 end\n"
                                     "at 9 log \"too late\"\n");
    Output r = play("dummy", o);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_TRUE(r.has(2, "dump scene = 0 \"Main Menu\"")) << r.out;
    // The window took the size asked for, and it is windowed.
    EXPECT_NE(r.out.find("dump screen = width=640 height=400 fullScreen=false"), std::string::npos) << r.out;
    EXPECT_EQ(r.out.find("too late"), std::string::npos) << r.out;
}

TEST(Window, ScreenshotIsReadFromTheWindow) {
    test::TempFolder dir;
    RunOptions o = demo(dir, 4, "store.db");
    o.screenshot = dir.path() / "shot.png";
    o.screenshotFrame = 2;
    Output r = play("dummy", o);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream png(dir.path() / "shot.png", std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");

    // A frame the run never reaches writes nothing, and says so.
    o.screenshot = dir.path() / "late.png";
    o.screenshotFrame = 10;
    r = play("dummy", o);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("before frame 10"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "late.png"));
}

} // namespace
