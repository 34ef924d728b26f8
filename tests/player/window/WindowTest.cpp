#include "player/window/Window.h"

#include "engine/assets/ImageFile.h"

#include "tests/player/RunOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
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

// SDL's dummy driver makes windows but no OpenGL context; the offscreen one makes both.
TEST(Window, WithoutADisplayOrAContextItRunsHeadlessAndPrintsWhatRunPrints) {
    test::TempFolder dir;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runHeadless(demo(dir, 30, "run.db"), out, err), 0) << err.str();
    const std::pair<const char*, const char*> cases[] = {{"no-such-driver", "lantern: no display ("},
                                                         {"dummy", "lantern: no OpenGL ES 3 context ("}};
    for (const auto& [driver, reason] : cases) {
        Output played = play(driver, demo(dir, 30, std::string(driver) + ".db"));
        EXPECT_EQ(played.status, 0) << driver;
        EXPECT_EQ(played.err.find(reason), 0u) << played.err;
        EXPECT_NE(played.err.find("); running headless.\n"), std::string::npos) << played.err;
        EXPECT_EQ(std::count(played.err.begin(), played.err.end(), '\n'), 1) << "one line: " << played.err;
        EXPECT_FALSE(played.out.empty());
        EXPECT_EQ(played.out, out.str()) << driver;
    }
}

TEST(Window, AShortWindowedRunEndsCleanlyAndFlushesTheStore) {
    test::TempFolder dir;
    Output r = play("offscreen", demo(dir, 5, "store.db"));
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
    Output r = play("offscreen", o);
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
    Output r = play("offscreen", o);
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream png(dir.path() / "shot.png", std::ios::binary);
    char signature[8] = {};
    png.read(signature, 8);
    EXPECT_EQ(std::string(signature + 1, 3), "PNG");
    // The main menu as drawn: light buttons and text on a black background.
    std::string error;
    std::optional<ImageData> shot = readImage(dir.path() / "shot.png", error);
    ASSERT_TRUE(shot) << error;
    int light = 0;
    for (std::size_t i = 0; i < shot->rgba.size(); i += 4)
        light += shot->rgba[i] > 200 && shot->rgba[i + 1] > 200 && shot->rgba[i + 2] > 200 ? 1 : 0;
    EXPECT_GT(light, 1000);
    EXPECT_LT(light, static_cast<int>(shot->rgba.size() / 4 / 2));

    // A frame the run never reaches writes nothing, and says so.
    o.screenshot = dir.path() / "late.png";
    o.screenshotFrame = 10;
    r = play("offscreen", o);
    EXPECT_EQ(r.status, 1);
    EXPECT_NE(r.err.find("before frame 10"), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "late.png"));
}

} // namespace
