/*
 * Loads a scene from JSON and checks, by log lines and component state, that the data alone leads
 * to hits, thresholds and a death. Two pairs overlap from the start: Hazard with Player at the
 * origin, and Sword with Goblin at x = 10. The hooks write their texts through EventLog, so
 * counting equal lines tells how often each one fired.
 */
#include "engine/core/Log.h"
#include "engine/files/Project.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/GameObject.h"
#include "game/GameTypes.h"
#include "game/combat/PlayerHealth.h"

#include "tests/engine/files/FilesFixture.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace lantern {
namespace {

// The health behaviours as scene data sets them up: registered names, field and record names,
// hooks bound to an EventLog, and the damaging volumes overlapping their victims from the start.
TEST(HealthScene, SceneDataDrivesHitsThresholdsAndDeath) {
    test::TempFolder folder;
    folder.write("project.json", R"({"name": "T", "scenes": ["S"], "tags": ["Enemy", "Corpse"]})");
    // The player drops from 50 to 45 and meets its threshold of 45 exactly; the goblin drops from
    // 10 to 0, passing 5 and dying in one hit. The threshold key differs by type: "threshold" for
    // PlayerHealth, "healthThreshold" for EnemyHealth. The null among the particle systems has to
    // be accepted without a warning.
    folder.write("scenes/S.json", R"({"objects": [
        {"name": "Log", "components": [{"type": "EventLog"}]},
        {"name": "Bar", "components": [{"type": "Slider"}]},
        {"name": "Player", "components": [
            {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true}},
            {"type": "PlayerHealth", "fields": {
                "maxHealth": 50, "healthSlider": {"ref": "Bar"},
                "onDamageEvents": [{"target": {"ref": "Log"}, "component": "EventLog", "operation": "Info", "arg": "player hit"}],
                "healthThresholdEvents": [{"threshold": 45, "onThresholdReached": [
                    {"target": {"ref": "Log"}, "component": "EventLog", "operation": "Info", "arg": "player low"}]}],
                "damageParticleSystems": [{"ref": "Player/Blood"}, null]}}],
          "children": [{"name": "Blood", "components": [{"type": "ParticleSystem"}]}]},
        {"name": "Hazard", "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": "PlayerTakeDamage", "fields": {"damageAmount": 5}}]},
        {"name": "Goblin", "tag": "Enemy", "position": [10, 0, 0], "components": [
            {"type": "BoxCollider"}, {"type": "Rigidbody", "fields": {"isKinematic": true}},
            {"type": "EnemyHealth", "fields": {
                "maxHealth": 10, "destroyDelay": 1, "newTag": "Corpse",
                "onDeathEvents": [{"target": {"ref": "Log"}, "component": "EventLog", "operation": "Info", "arg": "goblin down"}],
                "healthThresholdEvents": [{"healthThreshold": 5, "onThresholdReached": [
                    {"target": {"ref": "Log"}, "component": "EventLog", "operation": "Info", "arg": "goblin low"}]}]}}]},
        {"name": "Sword", "position": [10, 0, 0], "components": [
            {"type": "BoxCollider", "fields": {"isTrigger": true}},
            {"type": "MeleeAttackJ", "fields": {"damageAmount": 10}}]}]})");
    test::TestEngine t;
    // Has to come before the load, which finds component types by their registered names.
    registerGameTypes(t.engine.types());
    ASSERT_TRUE(test::loadFirstScene(folder.path(), t));
    // 5 x 0.02 = 0.1 s is enough for the hits and well short of the goblin's 1 s destroy delay, so
    // its new tag can still be read below.
    t.run(5, 0.02);

    // Compares whole texts and reads the log afresh at each call.
    auto said = [&](const std::string& text) {
        return std::count_if(t.log.lines().begin(), t.log.lines().end(),
                             [&](const LogLine& l) { return l.text == text; });
    };
    // The volumes stay overlapped for all five frames, so a count of 1 shows that a hit comes from
    // the contact's start and not from each frame.
    EXPECT_EQ(said("player hit"), 1);
    EXPECT_EQ(said("player low"), 1);
    EXPECT_EQ(said("goblin low"), 1);
    EXPECT_EQ(said("goblin down"), 1);
    GameObject* player = t.world().find("Player");
    ASSERT_NE(player, nullptr);
    EXPECT_FLOAT_EQ(player->getComponent<PlayerHealth>()->currentHealth, 45.0f);
    EXPECT_EQ(t.world().find("Player/Blood")->getComponent<ParticleSystem>()->playCount(), 1);
    // A Ref, so that it can be asked after the goblin's destruction.
    Ref<GameObject> goblin(t.world().find("Goblin"));
    ASSERT_TRUE(goblin);
    EXPECT_EQ(goblin->tag(), "Corpse");
    // Another 1 s takes the clock to 1.1 s, past the end of a delay that began within the first
    // 0.1 s.
    t.run(50, 0.02);
    EXPECT_FALSE(goblin.get()) << "destroyed 1 s after death";
    EXPECT_TRUE(std::none_of(t.log.lines().begin(), t.log.lines().end(),
                             [](const LogLine& l) { return l.level != LogLevel::Info; }));
}

} // namespace
} // namespace lantern
