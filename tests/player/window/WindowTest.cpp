#include "player/window/Window.h"

#include "engine/assets/ImageFile.h"

#include "tests/player/RunOutput.h"
#include "tests/support/TempFolder.h"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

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
    // Both variables are overwritten on each call, before the player starts SDL, so a driver
    // chosen by an earlier test has no effect.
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
        // That line, then the run's summary.
        EXPECT_EQ(std::count(played.err.begin(), played.err.end(), '\n'), 2) << played.err;
        EXPECT_NE(played.err.find("\nrun: 30 frames, game time 0.500 s, wall time "), std::string::npos);
        EXPECT_FALSE(played.out.empty());
        EXPECT_EQ(played.out, out.str()) << driver;
    }
}

// Without a display named in the environment, and with no video driver asked for, there is no
// window to show: SDL would fall back to a driver that shows nothing and run it unseen.
TEST(Window, WithNoDisplayInTheEnvironmentItRunsHeadlessWithItsMessage) {
    test::TempFolder dir;
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_EQ(runHeadless(demo(dir, 20, "run.db"), out, err), 0) << err.str();
    const std::string display = std::getenv("DISPLAY") ? std::getenv("DISPLAY") : "";
    const std::string wayland = std::getenv("WAYLAND_DISPLAY") ? std::getenv("WAYLAND_DISPLAY") : "";
    unsetenv("WAYLAND_DISPLAY");
    const std::pair<const char*, const char*> cases[] = {
        {nullptr, "lantern: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running headless.\n"},
        {":9173", "lantern: no display ("}};
    for (const auto& [x11, message] : cases) {
        x11 ? setenv("DISPLAY", x11, 1) : unsetenv("DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        setenv("SDL_AUDIODRIVER", "dummy", 1);
        Output played = test::capture([&](std::ostream& o, std::ostream& e) {
            return playInWindow(demo(dir, 20, "play.db"), o, e, WindowOptions{false, false});
        });
        EXPECT_EQ(played.status, 0);
        EXPECT_EQ(played.err.find(message), 0u) << played.err;
        EXPECT_NE(played.err.find("; running headless.\nrun: 20 frames, "), std::string::npos) << played.err;
        EXPECT_EQ(std::count(played.err.begin(), played.err.end(), '\n'), 2)
            << "and the summary: " << played.err;
        EXPECT_EQ(played.out, out.str());
    }
    display.empty() ? unsetenv("DISPLAY") : setenv("DISPLAY", display.c_str(), 1);
    if (!wayland.empty())
        setenv("WAYLAND_DISPLAY", wayland.c_str(), 1);
}

// The window keeps the size it opened at: a resolution the game asks for, even one past the
// desktop, is the size it renders at inside the window. The resolution scaler of Scene 3 takes its
// fraction of the window and says so once.
TEST(Window, AResolutionIsTheRenderSizeAndTheScalerSaysItOnce) {
    test::TempFolder dir;
    RunOptions o = demo(dir, 0, "store.db");
    o.frames.reset();
    o.script = dir.write("play.txt", "at 2 dump screen\n"
                                     "at 3 screen 2400 1350\n"
                                     "at 5 dump screen\n"
                                     "at 6 screen 640 360\n"
                                     "at 10 click \"Canvas/New Game\"\n"
                                     "at 20 tap Escape\n"
                                     "at 22 click \"Canvas/Pause Panel/Next Scene\"\n"
                                     "at 30 tap Escape\n"
                                     "at 32 click \"Canvas/Pause Panel/Next Scene\"\n"
                                     "at 40 dump scene\n"
                                     "at 40 dump timescale\n"
                                     "at 120 dump screen\n"
                                     "at 120 end\n");
    o.screenshot = dir.path() / "shot.png";
    Output r = play("offscreen", o);
    ASSERT_EQ(r.status, 0) << r.err;
    // The window's own size, before any request (game times follow the real clock here).
    const auto at = r.out.find(" dump screen = width=");
    ASSERT_NE(at, std::string::npos) << r.out;
    int width = 0;
    int height = 0;
    ASSERT_EQ(std::sscanf(r.out.c_str() + at, " dump screen = width=%d height=%d", &width, &height), 2);
    EXPECT_NE(r.out.find("dump screen = width=2400 height=1350"), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("dump scene = 3 \"Scene 3\""), std::string::npos) << r.out;
    EXPECT_NE(r.out.find("dump timescale = 1.0"), std::string::npos) << "running on arrival: " << r.out;
    std::size_t lines = 0;
    for (auto p = r.out.find("[ResolutionScaler] Set resolution: "); p != std::string::npos;
         p = r.out.find("[ResolutionScaler] Set resolution: ", p + 1))
        ++lines;
    EXPECT_EQ(lines, 1u) << r.out;
    const std::string scaled = fmt::format("[ResolutionScaler] Set resolution: {}x{}",
                                           std::lround(width * 0.9f), std::lround(height * 0.9f));
    EXPECT_NE(r.out.find(scaled), std::string::npos) << scaled << "\n" << r.out;
    std::string error;
    std::optional<ImageData> shot = readImage(dir.path() / "shot.png", error);
    ASSERT_TRUE(shot) << error;
    EXPECT_EQ(shot->width, width) << "the window kept its size";
    EXPECT_EQ(shot->height, height);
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
    // The main menu as drawn: light text on its buttons, on a black background.
    std::string error;
    std::optional<ImageData> shot = readImage(dir.path() / "shot.png", error);
    ASSERT_TRUE(shot) << error;
    int light = 0;
    for (std::size_t i = 0; i < shot->rgba.size(); i += 4)
        light += shot->rgba[i] > 200 && shot->rgba[i + 1] > 200 && shot->rgba[i + 2] > 200 ? 1 : 0;
    EXPECT_GT(light, 300);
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
