/*
 * Lets an enemy chase a player over a navigation mesh and checks its route, its behaviour while
 * paused and its errors when a reference is missing or destroyed. The fixture builds the floor,
 * the wall and both characters, and each test then bakes the mesh before it runs a frame. While
 * frames run, EnemyFollow hands the player's position to the agent as its destination and the
 * agent walks there, so the tests read the agent's position and destination along with the log.
 */
#include "game/combat/EnemyFollow.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lantern {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A 20 x 20 floor (top at y = 0) and a wall across it along x (x from -10 to 6, z from -0.5 to
// 0.5). The enemy starts at (0, 0, -5) with an agent of the default settings (3.5 m/s); the
// player stands behind the wall at (0, 0, 5), so the only way round is past the wall's end.
struct ChaseFixture : test::TestEngine {
    GameObject* player = nullptr;
    NavMeshAgent* agent = nullptr;
    EnemyFollow* follow = nullptr;

    ChaseFixture() {
        registerGameTypes(engine.types());
        box("Floor", {0.0f, -0.5f, 0.0f}, {20.0f, 1.0f, 20.0f});
        // Centred on x = -2 and 16 wide, the wall reaches the floor's edge at x = -10 and leaves a
        // gap only between x = 6 and x = 10.
        box("Wall", {-2.0f, 1.5f, 0.0f}, {16.0f, 3.0f, 1.0f});
        player = world().createObject("Player");
        player->setTag("Player");
        player->transform().setPosition({0.0f, 0.0f, 5.0f});
        GameObject* enemy = world().createObject("Enemy");
        enemy->transform().setPosition({0.0f, 0.0f, -5.0f});
        agent = enemy->addComponent<NavMeshAgent>();
        follow = enemy->addComponent<EnemyFollow>();
        follow->enemy = Ref<NavMeshAgent>(agent);
        follow->Player = Ref<GameObject>(player);
    }
    void box(const char* name, Vec3 centre, Vec3 size) {
        GameObject* o = world().createObject(name);
        o->transform().setPosition(centre);
        o->addComponent<BoxCollider>()->setSize(size);
    }
    Vec3 enemyPosition() const { return agent->transform().position(); }
    // The comparisons are strict, so a point exactly on a wall face does not count as inside.
    // Height is ignored.
    static bool insideWall(Vec3 p) { return p.x > -10.0f && p.x < 6.0f && p.z > -0.5f && p.z < 0.5f; }
};

TEST(EnemyFollow, WalksRoundTheWallToThePlayerAndKeepsFollowingHim) {
    ChaseFixture f;
    ASSERT_TRUE(f.engine.navigation().bake());

    // Lower than any x on the floor, so the first frame's position replaces it.
    float eastmost = -100.0f;
    bool crossed = false;
    int frames = 0;
    // The limit is 20 s. The way round the wall is roughly 16 m, under 5 s at 3.5 m/s, so only an
    // enemy that is stuck or lost runs out of time.
    for (; frames < 20 * 60; ++frames) {
        f.run(1, kFrame);
        const Vec3 p = f.enemyPosition();
        eastmost = std::max(eastmost, p.x);
        crossed = crossed || ChaseFixture::insideWall(p);
        if (glm::length(p - f.player->transform().position()) < 0.3f)
            break;
    }
    // The loop leaves frames at the limit only if the enemy never came within 0.3 m.
    EXPECT_LT(frames, 20 * 60) << "arrives near the player";
    EXPECT_FALSE(crossed) << "never inside the wall's footprint";
    EXPECT_GT(eastmost, 6.0f) << "went round the wall's end";
    EXPECT_EQ(f.agent->destination(), Vec3(0.0f, 0.0f, 5.0f)) << "the player's position, as handed over";

    // The player walks off: the next frame hands the agent his new place.
    f.player->transform().setPosition({-6.0f, 0.0f, 7.0f});
    f.run(1, kFrame);
    EXPECT_EQ(f.agent->destination(), Vec3(-6.0f, 0.0f, 7.0f));
    // The new place is about 6.3 m away, some 2 s of walking, so 6 s leaves ample room.
    f.run(6 * 60, kFrame);
    EXPECT_LT(glm::length(f.enemyPosition() - Vec3(-6.0f, 0.0f, 7.0f)), 0.3f);
    EXPECT_EQ(f.log.count(LogLevel::Warning) + f.log.count(LogLevel::Error), 0u);
}

TEST(EnemyFollow, WhilePausedTheEnemyStandsStill) {
    ChaseFixture f;
    ASSERT_TRUE(f.engine.navigation().bake());
    f.run(60, kFrame);
    const Vec3 walking = f.enemyPosition();
    // Makes sure the enemy was really on its way; otherwise standing still during the pause would
    // prove nothing.
    ASSERT_GT(glm::length(walking - Vec3(0.0f, 0.0f, -5.0f)), 1.0f);

    f.engine.time().setTimeScale(0.0f);
    // Two seconds of frames, in which a walking enemy would cover up to 7 m.
    f.run(120, kFrame);
    EXPECT_EQ(f.enemyPosition(), walking);
    f.engine.time().setTimeScale(1.0f);
    f.run(1, kFrame);
    EXPECT_NE(f.enemyPosition(), walking) << "and walks on after the pause";
}

TEST(EnemyFollow, WithoutAnAgentOrAPlayerItDoesNothingAndSaysWhichIsMissing) {
    struct Case {
        bool agent, player;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {false, true, {"EnemyFollow on 'Enemy': field 'enemy' is not set; the enemy does not follow."}},
        {true, false, {"EnemyFollow on 'Enemy': field 'Player' is not set; the enemy does not follow."}},
        {false,
         false,
         {"EnemyFollow on 'Enemy': field 'enemy' is not set; the enemy does not follow.",
          "EnemyFollow on 'Enemy': field 'Player' is not set; the enemy does not follow."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "agent " << c.agent << ", player " << c.player);
        ChaseFixture f;
        ASSERT_TRUE(f.engine.navigation().bake());
        // Only the reference is emptied. The agent component stays on the enemy, so its position
        // and path can still be read below.
        if (!c.agent)
            f.follow->enemy = {};
        if (!c.player)
            f.follow->Player = {};
        // Over 120 frames an error logged per frame would fill the list, so comparing the whole
        // list below also proves each message came once.
        f.run(120, kFrame);
        const Vec3 p = f.enemyPosition(); // the agent stands on the mesh, a little above y = 0
        EXPECT_EQ(Vec2(p.x, p.z), Vec2(0.0f, -5.0f));
        EXPECT_FALSE(f.agent->hasPath());
        EXPECT_EQ(f.log.texts(LogLevel::Error), c.errors) << "once each";
    }
}

TEST(EnemyFollow, ADestroyedPlayerStopsTheHandOverWithOneError) {
    ChaseFixture f;
    ASSERT_TRUE(f.engine.navigation().bake());
    // Half a second lets the player's position reach the agent before he is destroyed.
    f.run(30, kFrame);
    f.world().destroyNow(*f.player);
    f.run(60, kFrame);
    // A reference whose object is gone is reported as destroyed, unlike an empty one, which is
    // reported as not set.
    EXPECT_EQ(f.log.texts(LogLevel::Error),
              std::vector<std::string>{
                  "EnemyFollow on 'Enemy': field 'Player' is destroyed; the enemy does not follow."});
    // The agent's destination is neither cleared nor reset when the player goes.
    EXPECT_EQ(f.agent->destination(), Vec3(0.0f, 0.0f, 5.0f)) << "the last place handed over";
}

} // namespace
} // namespace lantern
