#include "engine/assets/ImageFile.h"
#include "player/HeadlessRun.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <sstream>

using namespace lantern;

namespace {

const std::filesystem::path kDemo = std::filesystem::path(LANTERN_SOURCE_DIR) / "demo";

struct Picture {
    int width = 0;
    int height = 0;
    std::vector<unsigned char> pixels; // RGBA

    const unsigned char* at(int x, int y) const { return pixels.data() + (y * width + x) * 4; }
    int luminance(int x, int y) const { return (at(x, y)[0] + at(x, y)[1] + at(x, y)[2]) / 3; }
    bool white(int x, int y) const { return at(x, y)[0] >= 230 && at(x, y)[1] >= 230 && at(x, y)[2] >= 230; }
};

Picture load(const std::filesystem::path& file) {
    Picture p;
    std::string error;
    if (std::optional<ImageData> image = readImage(file, error)) {
        p.width = image->width;
        p.height = image->height;
        p.pixels = std::move(image->rgba);
    }
    return p;
}

RunOptions demoRun(const test::TempFolder& dir, std::int64_t frames) {
    RunOptions options{kDemo, kDemo / "scripts/equipment.txt", frames, 1.0 / 60.0,
                       0,     dir.path() / "store.db"};
    options.screenshot = dir.path() / "shot.png";
    return options;
}

} // namespace

class Screenshot : public ::testing::Test {
protected:
    // Offscreen drawing needs no display; the driver is named so that none is looked for.
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    test::TempFolder dir;
};

// Scene 1 with the flashlight picked up and lit for half a second, three batteries carried.
TEST_F(Screenshot, ShowsTheCrosshairTheBatteryLabelAndTheFlashlightsCone) {
    std::ostringstream out;
    std::ostringstream err;
    RunOptions options = demoRun(dir, 70);
    options.screenshotFrame = 68;
    ASSERT_EQ(runHeadless(options, out, err), 0) << err.str();
    const Picture shot = load(*options.screenshot);
    ASSERT_FALSE(shot.pixels.empty());
    ASSERT_EQ(shot.width, 1920); // the demo's screen
    ASSERT_EQ(shot.height, 1080);

    // The 32-pixel crosshair at the centre: its ring (7 pixels out) and dot are white, the dark
    // halo between them is not, nor the ground beyond it.
    EXPECT_TRUE(shot.white(960, 533));
    EXPECT_TRUE(shot.white(967, 540));
    EXPECT_TRUE(shot.white(960, 540));
    EXPECT_FALSE(shot.white(960, 536));
    EXPECT_FALSE(shot.white(960, 580));

    // The battery label ("3 / 5") at the top left, right of the battery picture.
    int ink = 0;
    for (int y = 25; y < 75; ++y)
        for (int x = 110; x < 320; ++x)
            ink += shot.white(x, y) ? 1 : 0;
    EXPECT_GT(ink, 30);

    // The floor in the cone, below the aim, is lit; beside the cone it stays dark.
    const int lit = shot.luminance(960, 700);
    EXPECT_GT(lit, 2 * shot.luminance(200, 700));
    EXPECT_GT(lit, 2 * shot.luminance(1800, 700));
    EXPECT_GT(lit, 2 * shot.luminance(960, 1000)); // under the player, behind the light
}

TEST_F(Screenshot, FailuresAreErrorsWithExitStatusOne) {
    struct Case {
        const char* name;
        std::int64_t frame;
        std::filesystem::path file;
        const char* message;
    };
    const Case cases[] = {
        {"frame never reached", 50, dir.path() / "late.png", "the run ended at frame 5, before frame 50"},
        {"folder missing", 3, dir.path() / "missing/shot.png", "cannot write the screenshot"},
    };
    for (const Case& c : cases) {
        std::ostringstream out;
        std::ostringstream err;
        RunOptions options = demoRun(dir, 5);
        options.screenshot = c.file;
        options.screenshotFrame = c.frame;
        EXPECT_EQ(runHeadless(options, out, err), 1) << c.name;
        EXPECT_NE(err.str().find(c.message), std::string::npos) << c.name << ": " << err.str();
        EXPECT_FALSE(std::filesystem::exists(c.file)) << c.name;
    }
}

TEST_F(Screenshot, WithoutAFrameTheLastFrameRunIsTaken) {
    std::ostringstream out;
    std::ostringstream err;
    const RunOptions options = demoRun(dir, 3);
    ASSERT_EQ(runHeadless(options, out, err), 0) << err.str();
    EXPECT_FALSE(load(*options.screenshot).pixels.empty());
}
