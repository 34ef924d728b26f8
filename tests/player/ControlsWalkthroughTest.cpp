#include "engine/core/Math.h"
#include "tests/player/DemoScript.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace lantern;

namespace {

// The (x, y, z) of "dump SUBJECT position" at `frame`.
Vec3 positionAt(const std::string& out, const std::string& subject, int frame) {
    const std::regex line("frame " + std::to_string(frame) + R"( t=\S+ dump )" + subject +
                          R"( position = \((\S+), (\S+), (\S+)\))");
    std::smatch m;
    if (!std::regex_search(out, m, line)) {
        ADD_FAILURE() << "no position of " << subject << " at frame " << frame;
        return Vec3(0.0f);
    }
    return {std::stof(m[1]), std::stof(m[2]), std::stof(m[3])};
}

} // namespace

TEST(ControlsWalkthrough, KeysGamepadAndTouchDriveTheMenusThePlayerAndTheCamera) {
    test::TempFolder dir;
    const std::string text = test::playDemoScript(dir, "controls.txt");
    const auto has = test::finder(text);

    // The main menu: keys, then the gamepad's button and its pointer.
    EXPECT_TRUE(has("frame 1 t=0.017 dump selection = Canvas/New Game")) << text;
    EXPECT_TRUE(has("frame 13 t=0.217 dump selection = Canvas/Continue"));
    EXPECT_TRUE(has("info Controller Connected: Pad"));
    EXPECT_TRUE(has("info Menu: a gamepad is ready"));
    EXPECT_TRUE(has("frame 61 t=1.017 dump selection = Canvas/Quit"));
    const Vec3 pointer = positionAt(text, "Canvas/Pointer", 130);
    EXPECT_NEAR(pointer.y, 740.0f, 1.0f) << "the magnet holds the pointer on New Game";
    EXPECT_TRUE(has("info Menu: new game"));
    EXPECT_TRUE(has("dump scene = 1 \"Scene 1\""));
    // Scene 2: R resumes from the pause menu.
    EXPECT_TRUE(has("dump selection = Canvas/Pause Panel/Resume"));
    EXPECT_TRUE(has("frame 156 t=2.500 dump timescale = 1.0"));
    // W walks along the camera's heading, the stick and the finger to the right.
    const Vec3 start = positionAt(text, "player", 200);
    const Vec3 walked = positionAt(text, "player", 280);
    const Vec3 stick = positionAt(text, "player", 360);
    const Vec3 finger = positionAt(text, "player", 440);
    EXPECT_GT(walked.z - start.z, 3.0f);
    EXPECT_NEAR(walked.y, start.y, 0.05f) << "on the floor throughout";
    EXPECT_GT(stick.x - walked.x, 3.0f);
    EXPECT_GT(finger.x - stick.x, 3.0f);
    EXPECT_EQ(positionAt(text, "\"Canvas/Joystick Base/Knob\"", 372), Vec3(405.0f, 255.0f, 0.0f));
    EXPECT_EQ(positionAt(text, "\"Canvas/Joystick Base/Knob\"", 431), Vec3(255.0f, 255.0f, 0.0f));
    // The swipe turned the orbit: the camera swung toward -X round the player.
    const Vec3 before = positionAt(text, "\"Main Camera\"", 450);
    const Vec3 after = positionAt(text, "\"Main Camera\"", 520);
    EXPECT_LT(after.x, before.x - 1.0f);
    // The map camera takes the view while shown and gives it back.
    EXPECT_TRUE(has("frame 531 t=8.750 dump \"Main Camera\" Camera.enabled = false"));
    EXPECT_TRUE(has("frame 531 t=8.750 dump \"Map Camera\" Camera.enabled = true"));
    EXPECT_TRUE(has("frame 541 t=8.917 dump \"Main Camera\" Camera.enabled = true"));
    EXPECT_FALSE(has(" error ")) << text;
    EXPECT_FALSE(has(" warning ")) << text;
}
