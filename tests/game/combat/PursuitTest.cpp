/*
 * Steps three chasing behaviours at 60 frames per second and checks how far each moves or turns,
 * and what it does when its target is missing, late, destroyed or the game is paused.
 * FollowTargetByTag slides over the ground plane, Enemy_AI turns and then flies forward, and
 * EnemyFace only turns. The first two look for their target once, while EnemyFace repeats its
 * search every second of game time, so its tests depend on exact frame counts. Chaser fields are
 * set between makeChaser and the first frames() call.
 */
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/combat/EnemyFace.h"
#include "game/combat/Enemy_AI.h"
#include "game/combat/FollowTargetByTag.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace lantern {
namespace {

constexpr double kFrame = 1.0 / 60.0; // 60 frames per second

// A scene of one player and chasers, each chaser facing +Z at first.
struct PursuitFixture : test::TestEngine {
    PursuitFixture() { registerGameTypes(engine.types()); }

    // An inactive player exists but is not found by tag, which lets a test make it appear later
    // with setActive. The tag "Player" needs no addTag, as a new engine already defines it.
    GameObject* makePlayer(Vec3 position, bool active = true) {
        GameObject* o = world().createObject("Player");
        o->setTag("Player");
        o->transform().setPosition(position);
        o->setActive(active);
        return o;
    }
    template <class T> T* makeChaser(Vec3 position, const char* name = "Enemy") {
        GameObject* o = world().createObject(name);
        o->transform().setPosition(position);
        return o->addComponent<T>();
    }
    void frames(int n) { run(n, kFrame); }
    // Frames still run at scale 0, but game time stands still, so frames() during a pause shows
    // what the behaviours do with no time passing.
    void pause() { engine.time().setTimeScale(0.0f); }
    void resume() { engine.time().setTimeScale(1.0f); }
};

Vec3 position(const Component& c) {
    return c.transform().position();
}
Quat rotation(const Component& c) {
    return c.transform().rotation();
}
// Degrees between the component's facing and facing along direction.
float degreesFrom(const Component& c, Vec3 direction) {
    return angleBetween(rotation(c), lookRotation(direction));
}
// Leaves out y, so a target far above or below counts as reached once it is level in x and z.
float groundDistance(Vec3 a, Vec3 b) {
    return glm::length(Vec2(a.x - b.x, a.z - b.z));
}

// --- FollowTargetByTag ---

TEST(FollowTargetByTag, ClosesFiveUnitsPerSecondOnTheGroundAndLandsExactlyUnderOrOverTheTarget) {
    // The target is 5 m away on the ground plane; its height is not closed at all.
    for (const float targetHeight : {0.0f, 4.0f, -12.0f}) {
        SCOPED_TRACE(targetHeight);
        PursuitFixture f;
        // The ground offsets 3 and 4 give a distance of 5 whatever the height, so the same timing
        // holds in all three cases.
        const Vec3 target{3.0f, targetHeight, 4.0f};
        f.makePlayer(target);
        auto* chaser = f.makeChaser<FollowTargetByTag>({0.0f, 1.0f, 0.0f});
        const Quat facing = rotation(*chaser);

        f.frames(30);
        EXPECT_NEAR(groundDistance(position(*chaser), target), 2.5f, 1e-4f) << "5 units/s for 0.5 s";
        EXPECT_EQ(position(*chaser).y, 1.0f);
        // Straight along the ground line toward the target: x : z stays 3 : 4.
        EXPECT_NEAR(position(*chaser).x * 4.0f, position(*chaser).z * 3.0f, 1e-4f);

        // 5 m at 5/60 m a frame takes 60 frames, and this makes 61 in all. The last step has to
        // stop on the target, as an overshoot would break the exact comparison.
        f.frames(31); // 1 s and one frame to spare for rounding
        EXPECT_EQ(position(*chaser), Vec3(3.0f, 1.0f, 4.0f)) << "exactly under or over the target";
        f.frames(30);
        EXPECT_EQ(position(*chaser), Vec3(3.0f, 1.0f, 4.0f)) << "stays there";
        EXPECT_EQ(rotation(*chaser), facing) << "it slides; it never turns";
    }
}

TEST(FollowTargetByTag, FollowsAMovingTargetAtMostMoveSpeedPerFrame) {
    PursuitFixture f;
    GameObject* player = f.makePlayer({10.0f, 0.0f, 0.0f});
    auto* chaser = f.makeChaser<FollowTargetByTag>({0.0f, 0.0f, 0.0f});
    // 6 x 1/60 = 0.1 units a frame, so 60 frames bring the chaser to x = 6.
    chaser->moveSpeed = 6.0f;
    f.frames(60);
    EXPECT_NEAR(position(*chaser).x, 6.0f, 1e-4f);

    // The new place is 1 unit from the chaser, straight along -Z, so a single step covers 0.1 of
    // it and leaves x as it was.
    player->transform().setPosition({6.0f, 0.0f, -1.0f});
    f.frames(1);
    EXPECT_NEAR(glm::length(position(*chaser) - Vec3(6.0f, 0.0f, 0.0f)), 0.1f, 1e-5f);
    EXPECT_NEAR(position(*chaser).x, 6.0f, 1e-5f) << "straight toward the target's new place";
}

TEST(FollowTargetByTag, WithNoTargetItWarnsOnceAndNeverSearchesAgain) {
    PursuitFixture f;
    GameObject* player = f.makePlayer({5.0f, 0.0f, 0.0f}, false); // not active: not found
    auto* chaser = f.makeChaser<FollowTargetByTag>({0.0f, 0.0f, 0.0f});
    f.frames(10);
    // From here on a search would succeed, so a chaser still at the origin shows that none was
    // made.
    player->setActive(true);
    f.frames(60);

    EXPECT_EQ(f.log.texts(LogLevel::Warning), std::vector<std::string>{"No object found with tag: Player"});
    EXPECT_EQ(position(*chaser), Vec3(0.0f));
}

TEST(FollowTargetByTag, ADestroyedTargetLeavesItWhereItIs) {
    PursuitFixture f;
    GameObject* player = f.makePlayer({5.0f, 0.0f, 0.0f});
    auto* chaser = f.makeChaser<FollowTargetByTag>({0.0f, 0.0f, 0.0f});
    // 12 frames cover 1 m of the 5 m, so the chaser is still under way when its target goes.
    f.frames(12);
    f.world().destroyNow(*player);
    const Vec3 stopped = position(*chaser);
    f.frames(30);
    EXPECT_EQ(position(*chaser), stopped);
    EXPECT_EQ(f.log.count(LogLevel::Warning) + f.log.count(LogLevel::Error), 0u);
}

// --- Enemy_AI ---

TEST(Enemy_AI, EachFrameTurnsThreeTimesTheFrameTimeThenFliesForwardAlongTheNewFacing) {
    PursuitFixture f;
    f.makePlayer({10.0f, 0.0f, 0.0f}); // 90 degrees to the right
    auto* chaser = f.makeChaser<Enemy_AI>({0.0f, 0.0f, 0.0f});

    // The turn covers 3/60 = 0.05 of the angle, 0.05 x 90 = 4.5 degrees, and the step is 3/60 =
    // 0.05 units long.
    f.frames(1);
    EXPECT_NEAR(degreesFrom(*chaser, {0.0f, 0.0f, 1.0f}), 4.5f, 1e-3f) << "3 x 1/60 of 90 degrees";
    const Vec3 moved = position(*chaser);
    EXPECT_NEAR(glm::length(moved), 0.05f, 1e-6f) << "3 units/s for 1/60 s";
    // Moving before turning would go along +Z, 4.5 degrees off the new facing, and give about
    // 0.997, far outside the tolerance.
    EXPECT_NEAR(glm::dot(moved / glm::length(moved), chaser->transform().forward()), 1.0f, 1e-6f)
        << "along the facing after the turn";

    // The second step is as long as the first: the speed does not depend on the distance or on the
    // angle still to turn.
    f.frames(1);
    EXPECT_NEAR(glm::length(position(*chaser) - moved), 0.05f, 1e-6f);
}

TEST(Enemy_AI, ClimbsOrDivesToThePlayerThroughTheAir) {
    for (const float height : {6.0f, -6.0f}) {
        SCOPED_TRACE(height);
        PursuitFixture f;
        const Vec3 player{0.0f, height, 8.0f}; // 10 m away
        f.makePlayer(player);
        auto* chaser = f.makeChaser<Enemy_AI>({0.0f, 0.0f, 0.0f});

        // The closest approach is tracked on every frame because the chaser flies on after it
        // arrives, so its final position alone would not prove that it got there. Covering 10 m at
        // 3 units/s takes somewhat over 3 s of the 5 s run.
        float nearest = glm::length(player);
        for (int i = 0; i < 5 * 60; ++i) {
            f.frames(1);
            nearest = std::min(nearest, glm::length(position(*chaser) - player));
        }
        EXPECT_LT(nearest, 0.5f) << "reaches the player in the air, not under it";
        EXPECT_LT(glm::length(position(*chaser) - player), 2.0f) << "and keeps circling close by";
    }
}

TEST(Enemy_AI, WithNoPlayerOnTheFirstFrameItNeverMovesNorLooksAgain) {
    PursuitFixture f;
    GameObject* player = f.makePlayer({10.0f, 0.0f, 0.0f}, false);
    auto* chaser = f.makeChaser<Enemy_AI>({1.0f, 2.0f, 3.0f});
    // The one search falls into these frames, while the player is inactive. Finding nobody is
    // silent here, whereas FollowTargetByTag logs a warning.
    f.frames(30);
    player->setActive(true);
    f.frames(60);
    EXPECT_EQ(position(*chaser), Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_EQ(rotation(*chaser), identityRotation());
    EXPECT_EQ(f.log.count(LogLevel::Warning) + f.log.count(LogLevel::Error), 0u);
}

TEST(Enemy_AI, StopsWhenThePlayerIsDestroyed) {
    PursuitFixture f;
    GameObject* player = f.makePlayer({0.0f, 0.0f, 20.0f});
    auto* chaser = f.makeChaser<Enemy_AI>({0.0f, 0.0f, 0.0f});
    // 20 steps of 0.05 units make 1 unit, leaving about 19, so movement after the destruction
    // would be plain to see.
    f.frames(20);
    f.world().destroyNow(*player);
    const Vec3 stopped = position(*chaser);
    f.frames(20);
    EXPECT_EQ(position(*chaser), stopped);
}

// --- EnemyFace ---

TEST(EnemyFace, StaysUprightOrTiltsTowardAPlayerOnALedge) {
    struct Case {
        bool allowVerticalRotation;
        Vec3 facing; // where it ends up looking
    };
    // The player is 5 ahead and 5 up. Without vertical rotation the height is dropped and +Z
    // remains; with it the facing tilts up by 45 degrees.
    const Case cases[] = {{false, {0.0f, 0.0f, 1.0f}}, {true, {0.0f, 5.0f, 5.0f}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.allowVerticalRotation);
        PursuitFixture f;
        f.makePlayer({0.0f, 5.0f, 5.0f}); // on a ledge ahead, 45 degrees up
        auto* face = f.makeChaser<EnemyFace>({0.0f, 0.0f, 0.0f});
        face->transform().setEulerAngles({0.0f, 90.0f, 0.0f}); // looking along +X
        face->allowVerticalRotation = c.allowVerticalRotation;

        // Each frame turns a share of what remains, so the angle shrinks toward 0 without a fixed
        // end. Four seconds bring it under the tolerance.
        f.frames(240);
        EXPECT_LT(degreesFrom(*face, c.facing), 0.01f);
        EXPECT_EQ(position(*face), Vec3(0.0f)) << "it only turns";
        if (!c.allowVerticalRotation) {
            EXPECT_NEAR(face->transform().up().y, 1.0f, 1e-6f) << "upright";
        }
    }
}

TEST(EnemyFace, EachFrameTurnsRotationSpeedTimesTheFrameTimeOfTheRemainingAngle) {
    PursuitFixture f;
    f.makePlayer({10.0f, 0.0f, 0.0f});
    auto* face = f.makeChaser<EnemyFace>({0.0f, 0.0f, 0.0f});
    face->rotationSpeed = 6.0f;
    const Vec3 right{1.0f, 0.0f, 0.0f};
    f.frames(1);
    EXPECT_NEAR(degreesFrom(*face, right), 81.0f, 1e-3f) << "6 x 1/60 = 10 % of 90 degrees";
    // A fixed 9 degrees a frame would also give 81 first but 72 now; 81 x 0.9 = 72.9 tells the two
    // apart.
    f.frames(1);
    EXPECT_NEAR(degreesFrom(*face, right), 72.9f, 1e-3f) << "10 % of what remained";
}

TEST(EnemyFace, PicksUpAPlayerActivatedLaterWithinASecondAndDropsOneDeactivated) {
    PursuitFixture f;
    GameObject* player = f.makePlayer({10.0f, 0.0f, 0.0f}, false);
    auto* face = f.makeChaser<EnemyFace>({0.0f, 0.0f, 0.0f});
    f.frames(18); // the search at 0 s found nobody
    player->setActive(true);
    // 18 + 41 = 59 frames, about 0.98 s, so the search due at 1 s has not run.
    f.frames(41); // just short of 1 s
    EXPECT_EQ(rotation(*face), identityRotation()) << "not searched again yet";
    f.frames(3); // the search at 1 s finds the player after that frame's turn; the next one turns
    EXPECT_GT(angleBetween(rotation(*face), identityRotation()), 1.0f);

    f.frames(60);
    // 122 frames have run, about 2.03 s. The search at 2 s still found the player, and the next
    // one is due at 3 s.
    player->setActive(false);
    player->transform().setPosition({0.0f, 0.0f, 10.0f}); // still read until the next search
    // The facing leaves +X for the player's new place, which shows that the known player is
    // followed although it is inactive.
    f.frames(2);
    EXPECT_GT(degreesFrom(*face, {1.0f, 0.0f, 0.0f}), 1.0f);
    // This makes 183 frames, 3.05 s: the search at 3 s has found nobody, and the facing stays as
    // it is from then on.
    f.frames(59);
    const Quat dropped = rotation(*face);
    f.frames(30);
    EXPECT_EQ(rotation(*face), dropped) << "no player since the last search";
    EXPECT_EQ(f.log.count(LogLevel::Warning) + f.log.count(LogLevel::Error), 0u);
}

TEST(EnemyFace, AnUndefinedTagIsReportedOnceAndNothingIsFaced) {
    PursuitFixture f;
    f.makePlayer({10.0f, 0.0f, 0.0f});
    auto* face = f.makeChaser<EnemyFace>({0.0f, 0.0f, 0.0f});
    face->playerTag = "Hero";
    // Four seconds span several of the one-second search times, so an error for each search would
    // give more than one line.
    f.frames(4 * 60);
    EXPECT_EQ(
        f.log.texts(LogLevel::Error),
        std::vector<std::string>{"EnemyFace on 'Enemy': field 'playerTag' names the tag 'Hero', which the "
                                 "project does not define; nothing is faced."});
    EXPECT_EQ(f.log.count(LogLevel::Warning), 0u);
    EXPECT_EQ(rotation(*face), identityRotation());
}

// --- the paused game ---

TEST(Pursuit, WhilePausedNothingMovesOrTurnsAndTheSearchWaits) {
    PursuitFixture f;
    GameObject* player = f.makePlayer({8.0f, 3.0f, 2.0f});
    auto* flyer = f.makeChaser<Enemy_AI>({0.0f, 0.0f, 0.0f}, "Flyer");
    auto* slider = f.makeChaser<FollowTargetByTag>({0.0f, 0.0f, -5.0f}, "Slider");
    auto* face = f.makeChaser<EnemyFace>({-5.0f, 0.0f, 0.0f}, "Face");
    // 0.1 s is enough for all three to find the player and start, but not to finish, so a failure
    // to freeze would show.
    f.frames(6);

    f.pause();
    // The order matters below: face is at index 2, which rotations[2] relies on.
    const std::vector<Component*> chasers{flyer, slider, face};
    std::vector<Vec3> positions;
    std::vector<Quat> rotations;
    for (Component* c : chasers) {
        positions.push_back(position(*c));
        rotations.push_back(rotation(*c));
    }
    // Two seconds of frames would hold two searches if the timer counted real time.
    f.frames(120);
    for (std::size_t i = 0; i < chasers.size(); ++i) {
        EXPECT_EQ(position(*chasers[i]), positions[i]) << chasers[i]->gameObject().name();
        EXPECT_EQ(rotation(*chasers[i]), rotations[i]) << chasers[i]->gameObject().name();
    }

    // EnemyFace's search runs on game time: a player that leaves during the pause is still the
    // known one right after it, until the search due at 1 s of game time.
    player->setActive(false);
    // The player is already inactive during these frames, so a search made in the pause would lose
    // it.
    f.frames(120);
    f.resume();
    // Game time is now 7 frames, about 0.12 s, well before the search at 1 s.
    f.frames(1);
    EXPECT_NE(rotation(*face), rotations[2]) << "still turning toward the last known player";
    // 67 frames of game time, about 1.12 s, are past that search, which no longer finds the
    // player.
    f.frames(60);
    const Quat dropped = rotation(*face);
    f.frames(10);
    EXPECT_EQ(rotation(*face), dropped);
}

} // namespace
} // namespace lantern
