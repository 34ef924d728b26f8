/*
 * Checks how QualitySettings picks a level from a configured list. The two entry points treat a
 * bad index differently: configure() silently clamps the starting level, while setLevel() refuses,
 * warns and keeps the current one.
 */
#include "engine/app/QualitySettings.h"

#include "engine/core/Log.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

using testing::ElementsAre;

TEST(QualitySettingsTest, ConfigureNamesTheLevelsAndClampsTheStart) {
    Log log;
    QualitySettings quality(log);
    // With three names the valid levels are 0..2, so 7 becomes 2 and the later -1 becomes 0.
    quality.configure({"Low", "Medium", "High"}, 7);
    EXPECT_THAT(quality.names(), ElementsAre("Low", "Medium", "High"));
    EXPECT_EQ(quality.level(), 2);
    quality.configure({"Low", "Medium", "High"}, -1);
    EXPECT_EQ(quality.level(), 0);
    EXPECT_TRUE(log.texts().empty());
}

TEST(QualitySettingsTest, SetLevelRefusesLevelsOutsideTheList) {
    Log log;
    QualitySettings quality(log);
    quality.configure({"Low", "Medium", "High"}, 1);
    // Passing false changes the level but leaves expensiveChangesApplied() false.
    quality.setLevel(0, false);
    EXPECT_EQ(quality.level(), 0);
    EXPECT_FALSE(quality.expensiveChangesApplied());

    quality.setLevel(3);
    quality.setLevel(-1);
    EXPECT_EQ(quality.level(), 0);
    EXPECT_FALSE(quality.expensiveChangesApplied()) << "a refused change applies nothing";
    EXPECT_THAT(log.texts(LogLevel::Warning),
                ElementsAre("Quality level 3 refused: the levels are 0..2; the level stays 0.",
                            "Quality level -1 refused: the levels are 0..2; the level stays 0."));

    // With the second argument left out, an accepted change does apply the expensive part.
    quality.setLevel(2);
    EXPECT_EQ(quality.level(), 2);
    EXPECT_TRUE(quality.expensiveChangesApplied());
}

} // namespace
} // namespace lantern
