/*
 * Walks agents over a baked level frame by frame and checks where they end up, how they face and
 * what they warn about. SetUp bakes the floor, wall and island before each test, so an agent is
 * placed on a mesh as soon as it is created, unless the test clears that mesh or starts the agent
 * beyond the floor. Warnings are compared as whole lists or counts over everything logged so far,
 * so one extra or repeated message fails a test. Time advances only through frames(), at 0.02 s a
 * frame, which the distances and frame counts below rely on.
 */
#include "engine/core/Time.h"
#include "tests/engine/navigation/NavigationFixture.h"

#include <cmath>

namespace lantern {
namespace {

using test::NavigationTest;

class NavMeshAgentTest : public NavigationTest {
protected:
    void SetUp() override {
        buildLevel();
        box("Island", Vec3(-6, 1.5f, -6), Vec3(4, 3, 4)); // walkable on top, out of reach
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test goes on without
        // a mesh.
        ASSERT_TRUE(nav().bake());
    }
    // Distance on the ground plane only: the foot point may sit up to 0.03 off the height asked
    // for, which must not count as distance left.
    static float flat(const Vec3& a, const Vec3& b) { return glm::length(Vec2(a.x - b.x, a.z - b.z)); }
    static std::string unreachable(const std::string& path, const std::string& point) {
        return "NavMeshAgent on '" + path + "': destination " + point +
               " cannot be reached; the agent stays where it is.";
    }
    static std::string offMesh(const std::string& path, const std::string& point) {
        return "NavMeshAgent on '" + path + "': position " + point +
               " is not on the navigation mesh; it stays where it is.";
    }
};

TEST_F(NavMeshAgentTest, WalksRoundTheWallToTheOtherSideFacingTheWayItGoes) {
    NavMeshAgent* a = agent("Walker", Vec3(0, 0, -5));
    ASSERT_TRUE(a->isOnNavMesh());
    ASSERT_TRUE(a->setDestination(Vec3(0, 0, 5)));
    EXPECT_TRUE(a->hasPath());
    Vec3 last = a->transform().position();
    int frame = 0;
    bool turned = true;
    // Stops within 0.05 of the goal or gives up after 400 frames; frame then holds the number of
    // frames used, which is checked after the loop.
    for (; frame < 400 && flat(a->transform().position(), Vec3(0, 0, 5)) > 0.05f; ++frame) {
        frames(1);
        const Vec3 now = a->transform().position();
        // Tests the whole step and not just its end, so a jump over the wall within one frame is
        // caught too.
        ASSERT_FALSE(crossesWall(last, now)) << "frame " << frame << " at " << now.x << ", " << now.z;
        EXPECT_NEAR(now.y, 0.0f, 0.03f);
        const Vec3 v = a->velocity();
        // Even a half turn takes 1.5 s at that rate, 75 frames, so the first turn is over by frame
        // 100. The speed check keeps normalize() away from a zero vector. A dot above 0.9 allows
        // about 25 degrees between facing and motion, and one bad frame leaves turned false for
        // good.
        if (frame > 100 && frame < 200 && glm::length(v) > 1.0f) // turning at 120 degrees a second
            turned &= glm::dot(glm::normalize(a->transform().forward()), glm::normalize(v)) > 0.9f;
        last = now;
    }
    // 17 units round the end at 3.5 units a second: about 5 s, 250 frames.
    EXPECT_LT(frame, 350);
    EXPECT_TRUE(turned);
    EXPECT_LT(a->remainingDistance(), 0.1f);
    // The streamed part is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}

TEST_F(NavMeshAgentTest, AnUnreachableDestinationIsReportedOnceAndTheAgentStays) {
    struct Case {
        Vec3 destination;
        std::string shown;
    };
    const std::vector<Case> cases = {
        {Vec3(-6, 3, -6), "(-6, 3, -6)"},     // on the island
        {Vec3(100, 0, 100), "(100, 0, 100)"}, // far off the mesh
        {Vec3(NAN, 0, 0), "(nan, 0, 0)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shown);
        // Each case counts its own warnings from zero.
        t.log.clear();
        NavMeshAgent* a = agent("Stayer", Vec3(0, 0, -5));
        const Vec3 start = a->transform().position();
        for (int i = 0; i < 30; ++i) { // a chaser asks every frame
            EXPECT_FALSE(a->setDestination(c.destination));
            frames(1);
        }
        // Thirty refusals, one warning: repeating a request that has already been reported adds
        // nothing.
        EXPECT_EQ(warnings(), std::vector<std::string>{unreachable("Stayer", c.shown)});
        EXPECT_EQ(a->transform().position(), start);
        EXPECT_FALSE(a->hasPath());
        EXPECT_EQ(a->velocity(), Vec3(0.0f));

        // Fixed, then broken again: reported again.
        EXPECT_TRUE(a->setDestination(Vec3(2, 0, -5)));
        frames(10);
        EXPECT_GT(a->transform().position().x, start.x);
        // The accepted destination in between ends the silence, so the same bad point is reported
        // a second time. The log was not cleared, hence two in all.
        EXPECT_FALSE(a->setDestination(c.destination));
        EXPECT_EQ(warnings().size(), 2u);
        // Gone at once, so the next case's agent has the same starting point to itself.
        world().destroyNow(a->gameObject());
    }
}

TEST_F(NavMeshAgentTest, AnAgentOffTheMeshIsReportedOnceAndStaysUntilMovedOntoIt) {
    NavMeshAgent* a = agent("Lost", Vec3(50, 0, 50));
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->setDestination(Vec3(0, 0, 5)));
    frames(20);
    EXPECT_FALSE(a->setDestination(Vec3(0, 0, 5)));
    EXPECT_EQ(a->transform().position(), Vec3(50, 0, 50));
    // Two refused destinations and twenty frames still give one message, and it names the agent's
    // position, not the destination.
    EXPECT_EQ(warnings(), std::vector<std::string>{offMesh("Lost", "(50, 0, 50)")});

    // Put on the floor in code: it is placed there and walks.
    a->transform().setPosition(Vec3(0, 1, 5));
    frames(1);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform().position().y, 0.0f, 0.03f); // the foot point, on the mesh
    EXPECT_TRUE(a->setDestination(Vec3(3, 0, 5)));
    frames(50);
    EXPECT_GT(a->transform().position().x, 2.5f);
    EXPECT_FALSE(a->warp(Vec3(NAN, 0, 0)));
    EXPECT_EQ(warnings().size(), 2u);
    // Takes effect within the call: the position is checked with no frame run in between.
    EXPECT_TRUE(a->warp(Vec3(-3, 0, 5)));
    EXPECT_NEAR(a->transform().position().x, -3.0f, 0.01f);
}

TEST_F(NavMeshAgentTest, AgentsEnabledBeforeTheBakeArePlacedByItAndKeepTheirDestination) {
    // Drops the mesh that SetUp baked, so the agent is enabled with none there.
    nav().clear();
    NavMeshAgent* a = agent("Early", Vec3(0, 0.5f, 5));
    EXPECT_TRUE(a->setDestination(Vec3(3, 0, 5))); // waits for the mesh
    EXPECT_FALSE(a->isOnNavMesh());
    ASSERT_TRUE(nav().bake());
    // No frame has run since the bake, so the bake itself must have placed the agent.
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform().position().y, 0.0f, 0.03f);
    frames(100);
    EXPECT_NEAR(a->transform().position().x, 3.0f, 0.1f);
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}

TEST_F(NavMeshAgentTest, NothingMovesWithoutGameTime) {
    NavMeshAgent* a = agent("Paused", Vec3(0, 0, 5));
    ASSERT_TRUE(a->setDestination(Vec3(5, 0, 5)));
    // Gets the agent moving first, so that there is motion to hold still.
    frames(5);
    const Vec3 p = a->transform().position();
    const Quat r = a->transform().rotation();
    nav().update(0.0f);
    nav().update(NAN);
    nav().update(-1.0f);
    // The same check through the engine's own loop: frames go by, but at scale 0 they bring no
    // game time.
    t.engine.time().setTimeScale(0.0f);
    frames(20);
    EXPECT_EQ(a->transform().position(), p);
    EXPECT_EQ(a->transform().rotation(), r);
    t.engine.time().setTimeScale(1.0f);
    frames(5);
    EXPECT_GT(a->transform().position().x, p.x);
}

TEST_F(NavMeshAgentTest, FollowsAMovingTargetAndStopsAtTheStoppingDistance) {
    NavMeshAgent* chaser = agent("Chaser", Vec3(-8, 0, 5));
    chaser->stoppingDistance = 1.5f;
    Vec3 target(-4, 0, 5);
    for (int i = 0; i < 300; ++i) { // the target walks at 1 unit a second; the chaser asks each frame
        // 300 frames of 0.02 take the target from x = -4 to 2, so the cap at 8 is not reached.
        target.x = std::min(8.0f, target.x + kFrame);
        EXPECT_TRUE(chaser->setDestination(target));
        frames(1);
    }
    // The target now stands still for 2 s, time for the chaser to close up and halt about 1.5
    // short of it.
    frames(100);
    const float gap = flat(chaser->transform().position(), target);
    EXPECT_GT(gap, 1.2f);
    EXPECT_LT(gap, 1.8f);
    EXPECT_LT(glm::length(chaser->velocity()), 0.01f);
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}

TEST_F(NavMeshAgentTest, BadFieldValuesAreReportedOnceAndTheDefaultsWalk) {
    NavMeshAgent* a = agent("Odd", Vec3(0, 0, 5));
    a->speed = NAN;
    a->radius = -1.0f;
    a->angularSpeed = INFINITY;
    ASSERT_TRUE(a->setDestination(Vec3(5, 0, 5)));
    frames(100);
    EXPECT_NEAR(a->transform().position().x, 5.0f, 0.1f);
    // The order is that of the agent's checks, not of the assignments above: radius comes before
    // speed. Each field is named once although 100 frames ran.
    EXPECT_EQ(
        warnings(),
        (std::vector<std::string>{
            "NavMeshAgent on 'Odd': field 'radius' must be above zero and finite, got -1; using 0.5.",
            "NavMeshAgent on 'Odd': field 'speed' must be zero or above and finite, got nan; using 3.5.",
            "NavMeshAgent on 'Odd': field 'angularSpeed' must be zero or above and finite, got inf; using "
            "120."}));

    // Fields are read every update: a speed of 0 holds it, a new one moves it again.
    a->speed = 0.0f;
    ASSERT_TRUE(a->setDestination(Vec3(0, 0, 5)));
    frames(50);
    EXPECT_GT(a->transform().position().x, 4.5f);
    a->speed = 10.0f;
    // Stopping from 10 at 50 takes 10 * 10 / (2 * 50) = 1 unit.
    a->acceleration = 50.0f; // to stop from that speed within the slowing down near the end
    frames(100);
    EXPECT_NEAR(a->transform().position().x, 0.0f, 0.1f);
}

TEST_F(NavMeshAgentTest, DisabledAndDestroyedAgentsLeaveTheCrowdAtOnce) {
    std::vector<NavMeshAgent*> crowd;
    // Rows of 20 along x, 0.9 apart; i / 20 is a whole-number division that picks the row. Agent
    // 45 stands in column 5 of row 2, at x = -4.5, z = 4.
    for (int i = 0; i < 100; ++i) // more than the crowd's first size
        crowd.push_back(agent("A" + std::to_string(i), Vec3(-9.0f + 0.9f * (i % 20), 0, 2.0f + i / 20)));
    for (NavMeshAgent* a : crowd) {
        EXPECT_TRUE(a->isOnNavMesh());
        a->setDestination(a->transform().position() + Vec3(0, 0, 0.5f));
    }
    frames(5);

    NavMeshAgent* off = crowd[0];
    // Taken before the agent is disabled: its neighbours walk on for 20 frames and must not push
    // it from here.
    const Vec3 held = off->transform().position();
    off->setEnabled(false);
    EXPECT_FALSE(off->isOnNavMesh());
    EXPECT_FALSE(off->setDestination(Vec3(0, 0, 5)));
    // The other ways out of the crowd: an inactive object, one destroyed at once and one handed to
    // destroy().
    crowd[1]->gameObject().setActive(false);
    world().destroyNow(crowd[2]->gameObject());
    world().destroy(crowd[3]->gameObject());
    frames(20);
    EXPECT_EQ(off->transform().position(), held);

    off->setEnabled(true); // back in, where it was
    EXPECT_TRUE(off->isOnNavMesh());
    EXPECT_TRUE(off->setDestination(held + Vec3(1, 0, 0)));
    frames(50);
    EXPECT_GT(off->transform().position().x, held.x + 0.5f);
    EXPECT_TRUE(warnings().empty()) << warnings().front();
}

} // namespace
} // namespace lantern
