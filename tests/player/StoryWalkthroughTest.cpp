#include "tests/player/DemoScript.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace lantern;

// The whole demo from the main menu to the end of the last scene, then a restart that continues.
TEST(StoryWalkthrough, FromTheMainMenuToTheEndAndOnAfterARestart) {
    test::TempFolder dir;
    const std::string story = test::playDemoScript(dir, "story.txt");
    const auto told = test::finder(story);

    // The main menu: the language switched, a rewarded ad watched to its reward.
    EXPECT_TRUE(told("info language changed to fr")) << story;
    EXPECT_TRUE(told("dump store _language = string \"fr\""));
    EXPECT_TRUE(told("info Reward received! Type: battery, Amount: 1"));
    // Scene 1: the flashlight picked up and lit, the batteries carried, one reloaded, the crate thrown.
    EXPECT_TRUE(told("dump scene = 1 \"Scene 1\""));
    EXPECT_TRUE(told("dump \"player/Main Camera/Flashlight\" FlashlightScript.PickedFlashlight = true"));
    EXPECT_TRUE(told("dump \"player/Main Camera/Flashlight\" Light.enabled = true"));
    EXPECT_TRUE(told("dump \"Canvas/Flashlight Panel/Battery Label\" Text.text = \"3 / 5\""));
    EXPECT_TRUE(told("dump \"Canvas/Flashlight Panel/Battery Label\" Text.text = \"2 / 5\""));
    EXPECT_TRUE(told("FlashlightScript.batteryPercentage = 99.99"));
    EXPECT_TRUE(told("frame 440 t=34.333 dump Items/Crate position = (0.97338986, 0.24999972, 3.5552897)"));
    // Scenes 2 and 3: the player hurt, the chaser killed, health regenerated to full.
    EXPECT_TRUE(told("info Scene 'Scene 2' loaded (build index 2)."));
    EXPECT_TRUE(told("info Player hurt"));
    EXPECT_TRUE(told("info Chaser died"));
    EXPECT_TRUE(told("dump player PlayerHealth.currentHealth = 60.0"));
    EXPECT_TRUE(told("dump player PlayerHealth.currentHealth = 100.0"));
    // Scene 4: the quest shown, the player teleported, the keypad opened.
    EXPECT_TRUE(told("dump \"Canvas/Quest Panel\" activeSelf = true"));
    EXPECT_TRUE(told("dump player position = (20.0, 1.0, 20.0)"));
    EXPECT_TRUE(told("dump player position = (-6.0, 2.47")); // falling from 2 above pad B
    EXPECT_TRUE(told("info ✅ Correct PIN!"));
    EXPECT_TRUE(told("dump \"World/Vault/Open Door\" activeSelf = true"));
    // The end: the demo's time runs out, back on the main menu with Scene 4 remembered.
    EXPECT_TRUE(told("info Scene 4: the demo time is up"));
    EXPECT_TRUE(told("dump store SavedScene = int 4"));
    EXPECT_FALSE(told("Player died"));
    EXPECT_FALSE(told(" error ")) << story;

    // After the restart: still in French, and Continue goes back to Scene 4.
    const std::string after = test::playDemoScript(dir, "story-continue.txt");
    EXPECT_NE(after.find("dump store _language = string \"fr\""), std::string::npos) << after;
    EXPECT_NE(after.find("dump Canvas/Title Text.text = \"Lanterne\""), std::string::npos);
    EXPECT_NE(after.find("info Menu: continue"), std::string::npos);
    EXPECT_NE(after.find("frame 7 t=0.117 dump scene = 4 \"Scene 4\""), std::string::npos);
}
