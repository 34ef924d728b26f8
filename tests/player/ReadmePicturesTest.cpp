#include "engine/assets/ImageFile.h"
#include "player/HeadlessRun.h"
#include "tests/player/RunOutput.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>

// The README's pictures, taken as the README says (docs/images/*.txt with run --screenshot), each
// checked for what it must show: colours where the scene puts them and text inside its buttons.

namespace lantern {
namespace {

const std::filesystem::path kImages = std::filesystem::path(LANTERN_SOURCE_DIR) / "docs/images";

struct Area {
    int left, top, right, bottom; // pixels from the top left, right and bottom excluded
};

struct Picture {
    ImageData image;
    std::string out;

    const std::uint8_t* at(int x, int y) const {
        return image.rgba.data() + (static_cast<std::size_t>(y) * image.width + x) * 4;
    }
    // An area given in fractions of the picture.
    Area part(double left, double top, double right, double bottom) const {
        return {static_cast<int>(left * image.width), static_cast<int>(top * image.height),
                static_cast<int>(right * image.width), static_cast<int>(bottom * image.height)};
    }
    // The area of a UI element from its "dump PATH rect" line (pixels from the bottom left).
    Area rectOf(const std::string& path) const {
        const auto line = out.find("dump " + path + " rect = (");
        float x = 0, y = 0, w = 0, h = 0;
        if (line == std::string::npos ||
            std::sscanf(out.c_str() + out.find('(', line), "(%f, %f, %f, %f)", &x, &y, &w, &h) != 4) {
            ADD_FAILURE() << "no rect of " << path << " in\n" << out;
            return {0, 0, 0, 0};
        }
        return {static_cast<int>(x) + 1, image.height - static_cast<int>(y + h) + 1,
                static_cast<int>(x + w) - 1, image.height - static_cast<int>(y) - 1};
    }
    int count(const Area& a, const std::function<bool(int, int, int)>& test) const {
        int n = 0;
        for (int y = std::max(a.top, 0); y < std::min(a.bottom, image.height); ++y)
            for (int x = std::max(a.left, 0); x < std::min(a.right, image.width); ++x)
                n += test(at(x, y)[0], at(x, y)[1], at(x, y)[2]) ? 1 : 0;
        return n;
    }
    double mean(const Area& a, int channel) const {
        double sum = 0;
        const int n = count(a, [](int, int, int) { return true; });
        for (int y = a.top; y < a.bottom; ++y)
            for (int x = a.left; x < a.right; ++x)
                sum += at(x, y)[channel];
        return n ? sum / n : 0;
    }
    static int size(const Area& a) { return (a.right - a.left) * (a.bottom - a.top); }
};

bool light(int r, int g, int b) {
    return r > 200 && g > 200 && b > 200;
}
bool buttonBlue(int r, int g, int b) {
    return b > r + 25 && b > 60 && g < 200;
}

Picture take(const test::TempFolder& dir, const std::string& name) {
    RunOptions o{test::kDemo, kImages / (name + ".txt"), {}, 1.0 / 60.0, 0, dir.path() / (name + ".db")};
    o.screenshot = dir.path() / (name + ".png");
    Picture p;
    test::RunOutput r =
        test::capture([&](std::ostream& out, std::ostream& err) { return runHeadless(o, out, err); });
    EXPECT_EQ(r.status, 0) << r.err;
    p.out = r.out;
    std::string error;
    if (std::optional<ImageData> image = readImage(*o.screenshot, error))
        p.image = std::move(*image);
    EXPECT_GT(p.image.width, 0) << name << ": " << error;
    return p;
}

// A button drawn with its sprite, its label's text inside it.
void expectLabelledButton(const Picture& p, const std::string& path) {
    const Area a = p.rectOf(path);
    EXPECT_GT(p.count(a, buttonBlue), Picture::size(a) / 3) << path;
    EXPECT_GT(p.count(a, light), 40) << path << ": no text on it";
}

class ReadmePictures : public testing::Test {
protected:
    void SetUp() override { setenv("SDL_VIDEODRIVER", "offscreen", 1); }
    test::TempFolder dir;
};

TEST_F(ReadmePictures, TheMainMenu) {
    const Picture p = take(dir, "menu");
    ASSERT_EQ(p.image.width, 1280);
    for (const char* button : {"\"Canvas/New Game\"", "Canvas/Quit", "\"Canvas/Watch Ad\""})
        expectLabelledButton(p, button);
    // The golden title; black between the buttons' column and the corners.
    EXPECT_GT(
        p.count(p.rectOf("Canvas/Title"), [](int r, int g, int b) { return r > 180 && g > 140 && b < 140; }),
        300);
    EXPECT_EQ(p.count(p.part(0.05, 0.3, 0.3, 0.7), [](int r, int g, int b) { return r + g + b > 30; }), 0);
}

TEST_F(ReadmePictures, SceneOneWithTheFlashlightLit) {
    const Picture p = take(dir, "scene1");
    // The cone on the floor ahead, much brighter than the floor beside it; the battery picture
    // (green, charged) at the top left.
    const double cone = p.mean(p.part(0.42, 0.55, 0.58, 0.75), 0);
    const double dark = p.mean(p.part(0.0, 0.8, 0.12, 0.95), 0);
    EXPECT_GT(cone, 2.0 * dark + 20) << cone << " vs " << dark;
    EXPECT_GT(p.count(p.rectOf("\"Canvas/Flashlight Panel/Battery Picture\""),
                      [](int r, int g, int b) { return g > 150 && g > r + 60 && g > b + 60; }),
              200);
}

TEST_F(ReadmePictures, SceneTwoWithItsTouchControls) {
    const Picture p = take(dir, "scene2");
    expectLabelledButton(p, "\"Canvas/Sprint Button\"");
    // The joystick's ring is light grey on the dark ground; the sky above is blue.
    EXPECT_GT(
        p.count(p.rectOf("\"Canvas/Joystick Base\""),
                [](int r, int g, int b) { return r > 120 && std::abs(r - b) < 40 && std::abs(r - g) < 40; }),
        2000);
    const Area sky = p.part(0.3, 0.02, 0.7, 0.15);
    EXPECT_GT(p.mean(sky, 2), p.mean(sky, 0) + 20);
}

TEST_F(ReadmePictures, CombatInSceneThree) {
    const Picture p = take(dir, "scene3");
    expectLabelledButton(p, "\"Canvas/Skill Button\"");
    expectLabelledButton(p, "\"Canvas/Aim Button\"");
    // The red chaser beside the player, left of the middle; the frame-rate text at the top left.
    EXPECT_GT(
        p.count(p.part(0.1, 0.5, 0.5, 1.0), [](int r, int g, int b) { return r > g + 50 && r > b + 50; }),
        1500);
    EXPECT_GT(p.count(p.part(0.0, 0.0, 0.2, 0.12), light), 300);
}

TEST_F(ReadmePictures, SceneFourAtDuskWithTheMirrorFloor) {
    const Picture p = take(dir, "scene4");
    expectLabelledButton(p, "\"Canvas/Spell Book\"");
    expectLabelledButton(p, "\"Canvas/Paint Button\"");
    // Dusk: the sky is rose, no longer blue.
    const Area sky = p.part(0.2, 0.12, 0.45, 0.3);
    EXPECT_GT(p.mean(sky, 0), p.mean(sky, 2) + 5);
    // The windmill at the left and its image upside down in the floor below the horizon.
    const auto wood = [](int r, int g, int b) { return r > g + 40 && r > b + 40; };
    EXPECT_GT(p.count(p.part(0.08, 0.38, 0.2, 0.55), wood), 1500);
    EXPECT_GT(p.count(p.part(0.08, 0.64, 0.2, 0.8), wood), 1000) << "no reflection in the floor";
}

} // namespace
} // namespace lantern
