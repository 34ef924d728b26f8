/*
 * Writes a small project into a temporary folder, with a zero-size collider, a negative mass, a
 * zero battery life and an unknown sprite name in its one scene, and then plays it. The data goes
 * from the files through Project and the scene manager into a test engine whose game types are
 * registered before the load. Afterwards the test searches the engine's log for the complaints,
 * checks the transforms for finite values and reads the flashlight's charge.
 */
#include "engine/core/Log.h"
#include "engine/files/Project.h"
#include "engine/scene/GameObject.h"
#include "game/GameTypes.h"
#include "game/equipment/FlashlightScript.h"

#include "engine/scene/SceneManager.h"
#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

using namespace lantern;

namespace {

// True only when a single line of a level other than Info holds both texts. An object named in one
// line and its field in another do not count, and an empty log gives false.
bool mentions(const Log& log, const std::string& a, const std::string& b) {
    return std::any_of(log.lines().begin(), log.lines().end(), [&](const LogLine& l) {
        return l.level != LogLevel::Info && l.text.find(a) != std::string::npos &&
               l.text.find(b) != std::string::npos;
    });
}

} // namespace

// A scene with the equipment's typical data mistakes: each is reported with its object and field,
// and the scene plays on for ten seconds without a NaN reaching any transform.
TEST(BadEquipmentScene, MistakesAreReportedByObjectAndFieldAndNothingBreaks) {
    test::TempFolder folder;
    folder.write("project.json", R"({"name": "T", "scenes": ["S"], "tags": ["Interact"],
        "assets": {"sprites": {"Battery_100": {"width": 32, "height": 16}}}})");
    folder.write("scenes/S.json", R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "Flat Crate", "tag": "Interact", "position": [0, 1, 2], "components": [
            {"type": "BoxCollider", "fields": {"size": [0, 1, 1]}}, {"type": "Rigidbody"}]},
        {"name": "Ghost Crate", "tag": "Interact", "position": [1, 1, 2], "components": [
            {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"mass": -2}}]},
        {"name": "Camera", "tag": "MainCamera", "position": [0, 1.6, 0], "components": [
            {"type": "Camera"}, {"type": "CrosshairGUI"}]},
        {"name": "Flashlight", "components": [
            {"type": "Light"},
            {"type": "FlashlightScript", "fields": {"batteryLifeInSec": 0, "on": true,
                "BatterySprites": {"Battery_100": "Battery_100", "Battery_95": "Battery_95x"}}}]}]})");
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems);
    ASSERT_TRUE(project);
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    project->apply(t.engine);
    // Index 0 is the first entry of the project's "scenes" list, here the only one.
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    t.run(600);

    EXPECT_TRUE(mentions(t.log, "Flat Crate", "size"));
    EXPECT_TRUE(mentions(t.log, "Ghost Crate", "mass"));
    EXPECT_TRUE(
        mentions(t.log, "FlashlightScript.BatterySprites.Battery_95", "unknown sprite 'Battery_95x'"));
    EXPECT_TRUE(mentions(t.log, "Flashlight", "batteryLifeInSec"));
    t.world().forEachObject([](GameObject& o) {
        EXPECT_TRUE(isFinite(o.transform().position())) << o.path();
        EXPECT_TRUE(isFinite(o.transform().rotation())) << o.path();
    });
    auto* flashlight = t.world().find("Flashlight")->getComponent<FlashlightScript>();
    // Ten seconds cost 10 / 3 = 3.33 percent, the rate of a 300 s life, so about 96.67 is left.
    // The 0 in the scene data was therefore not used.
    EXPECT_NEAR(flashlight->batteryPercentage, 100.0f - 10.0f / 3.0f, 0.01f) << "drains at the default life";
}
