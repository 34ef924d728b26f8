/*
 * Plays the demo's equipment script once and checks the printed output for the flashlight, its
 * batteries, the crosshairs and a crate that is grabbed and thrown. Most checks only ask whether a
 * fragment occurs somewhere in the output, so they do not prove the order of events. The crate's
 * movement is checked by comparing its position at two frames.
 */
#include "tests/player/DemoScript.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

using namespace lantern;

namespace {

// The z of the last "dump Items/Crate position" line at or before `frame`.
float crateZ(const std::string& out, int frame) {
    // Captures the frame number and the z, skipping the time, x and y.
    const std::regex line(R"(frame (\d+) t=\S+ dump Items/Crate position = \(\S+, \S+, (\S+)\))");
    float z = 0.0f;
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
        if (std::stoi((*it)[1]) <= frame)
            z = std::stof((*it)[2]);
    // Later matches overwrite earlier ones, so the last one within the limit remains. Without a
    // match the result is 0, which is too small for the first crate check below.
    return z;
}

} // namespace

TEST(EquipmentWalkthrough, PicksUpLightsReloadsGrabsAndThrows) {
    test::TempFolder dir;
    const std::string text = test::playDemoScript(dir, "equipment.txt");
    // The finder keeps a reference to the text, so the text must outlive it.
    const auto has = test::finder(text);

    EXPECT_TRUE(has("dump \"Canvas/Flashlight Panel\" activeSelf = false")) << text;
    // A 32 by 32 rect at (944, 524) is centred on (960, 540). The use crosshair further down must
    // fill the same rect.
    EXPECT_TRUE(has("overlay texture crosshair rect (944.0, 524.0, 32.0, 32.0)"));
    // The use button reaches the pickup through the aim ray.
    EXPECT_TRUE(has("FlashlightScript.PickedFlashlight = true"));
    EXPECT_TRUE(has("dump \"Items/Flashlight Pickup\" Renderer.enabled = false"));
    EXPECT_TRUE(has("dump Canvas/UI_MessageLabel Text.text = \"You have picked up a Flashlight\""));
    EXPECT_TRUE(has("audio pickup at (-6.0, 0.7, 1.5) volume 0.75"));
    EXPECT_TRUE(has("FlashlightScript.on = true"));
    EXPECT_TRUE(has("audio flashlight_click at"));
    EXPECT_TRUE(has("dump \"Canvas/Flashlight Panel/Battery Label\" Text.text = \"3 / 5\""));
    EXPECT_TRUE(has("dump \"Canvas/Flashlight Panel/Battery Picture\" Image.sprite = \"Battery_90\""));
    EXPECT_TRUE(has("dump \"Canvas/Flashlight Panel/Battery Label\" Text.text = \"2 / 5\""));
    EXPECT_TRUE(has("audio battery_reload at"));
    EXPECT_TRUE(has("overlay texture use_crosshair rect (944.0, 524.0, 32.0, 32.0)"));
    EXPECT_TRUE(has("CrosshairGUI.m_UseReticle = true"));
    // Carried toward the hold point, then thrown on along the view.
    EXPECT_GT(crateZ(text, 300), 2.1f);
    // The crate must gain more than 0.5 in z over 40 frames, about 0.67 s at 60 frames per second.
    EXPECT_GT(crateZ(text, 340), crateZ(text, 300) + 0.5f);
    EXPECT_FALSE(has(" error ")) << text;
    EXPECT_FALSE(has(" warning ")) << text;
}
