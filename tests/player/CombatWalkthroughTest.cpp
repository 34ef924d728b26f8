#include "tests/player/DemoScript.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <regex>
#include <string>

using namespace lantern;

namespace {

// The x and z of the "dump SUBJECT position" line of `frame`.
std::pair<float, float> positionAt(const std::string& out, const std::string& subject, int frame) {
    const std::regex line("frame (\\d+) t=\\S+ dump " + subject + R"( position = \((\S+), \S+, (\S+)\))");
    for (std::sregex_iterator it(out.begin(), out.end(), line), end; it != end; ++it)
        if (std::stoi((*it)[1]) == frame)
            return {std::stof((*it)[2]), std::stof((*it)[3])};
    ADD_FAILURE() << "no " << subject << " position at frame " << frame;
    return {0.0f, 0.0f};
}

std::pair<float, float> chaserAt(const std::string& out, int frame) {
    return positionAt(out, "Enemies/Chaser", frame);
}

} // namespace

TEST(CombatWalkthrough, HurtRegeneratesAndKillsTheChaser) {
    test::TempFolder dir;
    const std::string text = test::playDemoScript(dir, "combat.txt");
    const auto has = test::finder(text);

    EXPECT_TRUE(has("dump scene = 3 \"Scene 3\"")) << text;
    EXPECT_TRUE(has("frame 200 t=3.200 dump \"Canvas/Health Slider\" activeSelf = false"));
    // Around the wall (x -5..5 at z 6), not through it.
    const auto [startX, startZ] = chaserAt(text, 100);
    const auto [aroundX, aroundZ] = chaserAt(text, 400);
    EXPECT_GT(startZ, 6.5f);
    EXPECT_LT(aroundZ, startZ);
    EXPECT_LT(aroundX, -5.0f) << "the chaser should pass beside the wall's end";
    // The watcher turned upright toward the player (west of it); the patroller left A for B and C.
    EXPECT_TRUE(has("dump Enemies/Watcher rotation = (0.0, 270.0, 0.0)"));
    EXPECT_TRUE(has("frame 100 t=1.533 dump Enemies/Patroller position = (-11.899999, 0.0, -8.0)"));
    EXPECT_FALSE(has("frame 400 t=6.533 dump Enemies/Patroller position = (-11.899999, 0.0, -8.0)"));
    EXPECT_TRUE(has("info Player hurt"));
    EXPECT_TRUE(has("dump player PlayerHealth.currentHealth = 90.0"));
    EXPECT_TRUE(has("dump \"Canvas/Health Slider\" Slider.value = 0.9"));
    // Two slashes one cooldown apart; the press between them is refused.
    // The aim turned the player onto the chaser beside it; the orbit camera stays outside it.
    const auto [chaserX, chaserZ] = chaserAt(text, 706);
    const auto [cameraX, cameraZ] = positionAt(text, "\"Main Camera\"", 706);
    EXPECT_GT(std::hypot(cameraX - chaserX, cameraZ - chaserZ), 1.0f);
    EXPECT_TRUE(has("info Chaser is half dead"));
    EXPECT_TRUE(has("dump \"Canvas/Skill Button\" Button.interactable = false"));
    EXPECT_TRUE(has("button 'Canvas/Skill Button' is inactive or not interactable; click ignored."));
    EXPECT_TRUE(has("dump Enemies/Chaser EnemyHealth.currentHealth = 50.0"));
    EXPECT_TRUE(has("frame 775 t=12.783 dump \"Canvas/Skill Button\" Button.interactable = true"));
    EXPECT_TRUE(has("info Chaser died"));
    EXPECT_TRUE(has("dump \"Enemies/Chaser/Attack Volume\" tag = Dead"));
    EXPECT_TRUE(has("frame 790 t=13.033 dump tagged Enemy = [Enemies/Patroller, Enemies/Watcher]"));
    EXPECT_TRUE(has("frame 880 t=14.533 dump Enemies/Chaser tag = Dead"));
    EXPECT_TRUE(has("dump Enemies/Chaser/Sparks particlePlays = 2"));
    EXPECT_TRUE(has("frame 910 t=15.033 dump tagged Dead = []"));
    // The spike trap, then the regeneration after five quiet seconds.
    EXPECT_TRUE(has("info Player badly hurt"));
    EXPECT_TRUE(has("frame 1250 t=20.700 dump player PlayerHealth.currentHealth = 60.0"));
    EXPECT_TRUE(has("frame 1320 t=21.867 dump player PlayerHealth.currentHealth = 70.0"));
    EXPECT_TRUE(has("frame 1500 t=24.867 dump player PlayerHealth.currentHealth = 100.0"));
    EXPECT_TRUE(has("frame 1650 t=27.367 dump \"Canvas/Health Slider\" activeSelf = false"));
    // What was heard: the forest loop on the camera, a hurt on the player for each of its two
    // wounds, a slash at the chaser for each of its two hits, and its death from the enemies' group
    // (the chaser itself is gone by then).
    const auto count = [&](const std::string& part) {
        int n = 0;
        for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    EXPECT_TRUE(has("audio forest at (0.0, 3.5, -4.5) volume 0.35 source \"Main Camera/Music\""));
    EXPECT_EQ(count(" volume 1.0 source player\n"), 2);
    EXPECT_EQ(count("audio hurt "), 2);
    EXPECT_EQ(count(" volume 1.0 source Enemies/Chaser\n"), 2);
    EXPECT_EQ(count("audio slash "), 2);
    EXPECT_TRUE(has("audio death at (0.0, 0.0, 0.0) volume 1.0 source Enemies\n"));
    EXPECT_FALSE(has(" error ")) << text;
    EXPECT_FALSE(has("Player died"));
}
