/*
 * Builds a small level from JSON, runs it for about six seconds and compares where each mover ends
 * up with where its speed and route should take it. The types are registered and the project
 * applied to the engine before scene 0 is loaded, since the load relies on both. The log is
 * checked after the load and again at the end, so a warning from either stage fails the test.
 */
#include "engine/core/Log.h"
#include "engine/files/Project.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/combat/EnemyFollow.h"
#include "game/combat/WaypointMover.h"

#include "tests/support/TempFolder.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

// The five behaviours as a scene sets them up: a chaser that finds its way round a wall, one
// that slides and faces, one that flies, and a guard on a patrol; the mesh is baked at the load.
TEST(PursuitScene, LoadsFromSceneDataAndEveryChaserClosesIn) {
    test::TempFolder folder;
    folder.write("project.json", R"({"name": "T", "scenes": ["S"]})");
    // The floor's top lies at y = -0.5 + 0.5 = 0. The wall spans x from -2 - 8 = -10 to -2 + 8 = 6
    // while the floor reaches from -10 to 10, so the only way from Hunter at z = -5 to the player
    // at z = 5 is the gap beyond x = 6.
    folder.write("scenes/S.json", R"({"objects": [
        {"name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [20, 1, 20]}}]},
        {"name": "Wall", "position": [-2, 1.5, 0], "components": [{"type": "BoxCollider", "fields": {"size": [16, 3, 1]}}]},
        {"name": "Player", "tag": "Player", "position": [0, 0, 5]},
        {"name": "Hunter", "position": [0, 0, -5], "components": [
            {"type": "NavMeshAgent", "fields": {"speed": 4}},
            {"type": "EnemyFollow", "fields": {"enemy": {"ref": "Hunter"}, "Player": {"ref": "Player"}}}]},
        {"name": "Slider", "position": [8, 2, 5], "components": [
            {"type": "FollowTargetByTag", "fields": {"targetTag": "Player", "moveSpeed": 2}},
            {"type": "EnemyFace", "fields": {"playerTag": "Player", "rotationSpeed": 10, "allowVerticalRotation": true}}]},
        {"name": "Flyer", "position": [0, 8, 5], "components": [{"type": "Enemy_AI"}]},
        {"name": "Route", "children": [{"name": "A", "position": [-8, 0, -8]}, {"name": "B", "position": [-8, 0, -4]}]},
        {"name": "Guard", "position": [-4, 0, -8], "components": [
            {"type": "WaypointMover", "fields": {"waypointParent": {"ref": "Route"}, "speed": 2,
                "rotationSpeed": 4, "waypointThreshold": 0.1, "maxWaitTime": 0.5}}]}]})");
    std::vector<Problem> problems;
    auto project = Project::open(folder.path(), problems);
    ASSERT_TRUE(project);
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    project->apply(t.engine);
    ASSERT_TRUE(t.engine.scenes().loadNow(0));
    EXPECT_EQ(t.log.count(LogLevel::Warning) + t.log.count(LogLevel::Error), 0u);

    GameObject* hunter = t.world().find("Hunter");
    auto* follow = hunter->getComponent<EnemyFollow>();
    // The data refers to the object Hunter, and the field has to resolve to the NavMeshAgent on
    // that object.
    EXPECT_EQ(follow->enemy.get(), hunter->getComponent<NavMeshAgent>());
    EXPECT_EQ(t.world().find("Guard")->getComponent<WaypointMover>()->maxWaitTime, 0.5f);

    const Vec3 player{0.0f, 0.0f, 5.0f};
    auto at = [&](const char* name) { return t.world().find(name)->transform().position(); };
    // Guard starts 4 m from A; the six frames beyond 2 s leave room for rounding.
    t.run(2 * 60 + 6);
    EXPECT_EQ(at("Guard"), Vec3(-8.0f, 0.0f, -8.0f)) << "4 m at 2 m/s: at A";
    t.run(4 * 60 - 6);
    // The shortest way by the wall's end at x = 6 is 7.5 + 1 + 7.5 = 16 m, about 4 s at speed 4,
    // so 6 s leave time to spare.
    EXPECT_LT(glm::length(at("Hunter") - player), 0.3f) << "round the wall";
    // Slider covers its 8 m at 2 units/s in 4 s and keeps its height of 2, which puts the player
    // straight below it.
    EXPECT_EQ(at("Slider"), Vec3(0.0f, 2.0f, 5.0f)) << "over the player";
    const Vec3 down = glm::normalize(player - at("Slider"));
    EXPECT_GT(glm::dot(t.world().find("Slider")->transform().forward(), down), 0.99f) << "looks down at him";
    // The bound is loose because Flyer keeps moving forward and circles the player instead of
    // stopping on him.
    EXPECT_LT(glm::length(at("Flyer") - player), 2.0f);
    EXPECT_EQ(at("Guard").y, 0.0f);
    EXPECT_EQ(t.log.count(LogLevel::Warning) + t.log.count(LogLevel::Error), 0u);
}

} // namespace
} // namespace lantern
