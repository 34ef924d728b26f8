/*
 * Plays two scripts on the demo, one after the other in the same temporary folder, to show that
 * settings outlive a restart. The first run changes the volumes, quality and language and watches
 * a rewarded ad; the second only has to find those choices again. The checks look for fragments of
 * the whole output, so they prove that a line was printed but not when or in what order.
 */
#include "tests/player/DemoScript.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <string>

using namespace lantern;

TEST(SettingsWalkthrough, ChoicesAndLanguageSurviveARestartAndAnAdIsWatched) {
    test::TempFolder dir;
    const std::string first = test::playDemoScript(dir, "settings.txt");
    auto has = [&](const std::string& text, const std::string& fragment) {
        return text.find(fragment) != std::string::npos;
    };
    EXPECT_TRUE(has(first, "dump Canvas/Title Text.text = \"Lantern\"")) << first;
    // Quality is High at first and Low after the choice below; both lines stand in the same
    // output.
    EXPECT_TRUE(has(first, "dump quality = 2 High"));
    EXPECT_TRUE(has(first, "dump \"Canvas/Settings Panel\" activeSelf = true"));
    EXPECT_TRUE(
        has(first, "Dropdown.options = [\"1280x720 60Hz\", \"1920x1080 60Hz\", \"2400x1080 120Hz\"]"));
    EXPECT_TRUE(has(first, "dump store GameVolume = float 0.3"));
    EXPECT_TRUE(has(first, "dump \"Canvas/Settings Panel\" mixer = volume=0.8"));
    EXPECT_TRUE(has(first, "dump quality = 0 Low"));
    EXPECT_TRUE(has(first, "dump \"Canvas/Settings Panel/Low/Check\" activeSelf = true"));
    EXPECT_TRUE(has(first, "info language changed to fr"));
    EXPECT_TRUE(has(first, "dump store _language = string \"fr\""));
    EXPECT_TRUE(has(first, "info Rewarded ad loaded successfully."));
    EXPECT_TRUE(has(first, "info Reward received! Type: battery, Amount: 1"));
    EXPECT_TRUE(has(first, "info Ad closed. Reloading..."));
    EXPECT_TRUE(has(first, "info Ads: load requested for unit 'ca-app-pub-3940256099942544/5224354917'"));
    // The spaces around the word match the level column of a log line, so neither run may log an
    // error or a warning.
    EXPECT_FALSE(has(first, " error ")) << first;
    EXPECT_FALSE(has(first, " warning ")) << first;

    // Passing the same folder is what links the runs: the values stored by the first, such as
    // GameVolume 0.3 and the language fr, come back here as slider positions and French texts.
    const std::string second = test::playDemoScript(dir, "settings-restart.txt");
    EXPECT_TRUE(has(second, "dump Canvas/Title Text.text = \"Lanterne\"")) << second;
    EXPECT_TRUE(has(second, "dump \"Canvas/New Game/Label\" Text.text = \"Nouvelle partie\""));
    EXPECT_TRUE(has(second, "dump quality = 0 Low"));
    EXPECT_TRUE(has(second, "dump \"Canvas/Settings Panel/Volume\" Slider.value = 0.3"));
    EXPECT_TRUE(has(second, "dump \"Canvas/Settings Panel/Master Volume\" Slider.value = 0.8"));
    EXPECT_TRUE(has(second, "dump \"Canvas/Settings Panel/Low/Check\" activeSelf = true"));
    EXPECT_TRUE(has(second, "dump \"Canvas/Settings Panel/Language\" Dropdown.value = 1"));
    // The rich label's line break came from the file's backslash-n; the file has CR LF lines.
    EXPECT_TRUE(has(second, "RichLabel.text = \"<b>Garde la lumière</b>\\net trouve la sortie\""));
    EXPECT_FALSE(has(second, " error ")) << second;
    EXPECT_FALSE(has(second, " warning ")) << second;
}
