#include "game/combat/WaypointMover.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace lantern {
namespace {

constexpr double kFrame = 1.0 / 60.0;

// A patroller at the origin (facing +Z) and a parent whose children mark the waypoints at
// heights of their own; the loop runs at the patroller's height, y = 0.
struct PatrolFixture : test::TestEngine {
    GameObject* marks = nullptr;
    WaypointMover* mover = nullptr;

    explicit PatrolFixture(const std::vector<Vec3>& waypoints) {
        registerGameTypes(engine.types());
        marks = world().createObject("Waypoints");
        for (std::size_t i = 0; i < waypoints.size(); ++i) {
            GameObject* mark = world().createObject("Waypoint", nullptr, marks);
            mark->transform().setPosition(waypoints[i]);
        }
        mover = world().createObject("Guard")->addComponent<WaypointMover>();
        mover->waypointParent = Ref<GameObject>(marks);
    }
    Vec3 position() const { return mover->transform().position(); }
    Vec3 forward() const { return mover->transform().forward(); }
    // Runs frames until done() holds; returns the frames it took, or -1 past the limit.
    int runUntil(const std::function<bool()>& done, int limit = 20 * 60) {
        for (int i = 1; i <= limit; ++i) {
            run(1, kFrame);
            if (done())
                return i;
        }
        return -1;
    }
};

float degreesBetween(Vec3 a, Vec3 b) {
    return glm::degrees(std::acos(std::clamp(glm::dot(glm::normalize(a), glm::normalize(b)), -1.0f, 1.0f)));
}

TEST(WaypointMover, WalksTheLoopAtItsOwnHeightFacingTheNextWaypointAndWaitsASecondAtEach) {
    // Ground points A (4, 0, 0), B (4, 0, 4), C (0, 0, 4): legs of 4 m, 0.8 s each at 5 m/s.
    PatrolFixture f({{4.0f, 2.0f, 0.0f}, {4.0f, -1.0f, 4.0f}, {0.0f, 7.0f, 4.0f}});
    f.marks->transform().child(2)->gameObject().setActive(false); // marks count active or not
    const Vec3 A{4.0f, 0.0f, 0.0f}, B{4.0f, 0.0f, 4.0f}, C{0.0f, 0.0f, 4.0f};
    f.run(1, kFrame);
    f.marks->transform().child(1)->setPosition({50.0f, 0.0f, 50.0f}); // the loop is already taken

    struct Leg {
        Vec3 to, next;
    };
    const Leg legs[] = {{A, B}, {B, C}, {C, A}, {A, B}};
    Vec3 from{0.0f};
    for (const Leg& leg : legs) {
        SCOPED_TRACE(testing::Message() << "to " << leg.to.x << ", " << leg.to.z);
        // Straight there, 5 m/s: within reach (0.2 m) after 3.8 m, landing on it after 4 m.
        int frames = f.runUntil([&] { return f.position() == leg.to; });
        ASSERT_GT(frames, 0);
        const float legSeconds = glm::length(leg.to - from) / 5.0f;
        EXPECT_NEAR(frames * kFrame, legSeconds, 2 * kFrame);

        // Stays 1 s from the frame it came within reach, turning into the next leg meanwhile.
        Vec3 facingThere = f.forward();
        const int stay = f.runUntil([&] {
            if (f.position() != leg.to)
                return true;
            facingThere = f.forward();
            return false;
        });
        ASSERT_GT(stay, 0);
        EXPECT_NEAR((frames + stay) * kFrame, legSeconds - 0.2f / 5.0f + 1.0f, 2 * kFrame);
        EXPECT_LT(degreesBetween(facingThere, leg.next - leg.to), 1.0f) << "faces the next waypoint";
        EXPECT_NEAR(f.position().y, 0.0f, 1e-6f);
        EXPECT_LT(degreesBetween(f.position() - leg.to, leg.next - leg.to), 1e-3f) << "heads for it";
        from = leg.to;
    }
}

TEST(WaypointMover, FacesTheWaypointAfterTheOneItWalksTo) {
    PatrolFixture f({{0.0f, 0.0f, 10.0f}, {-10.0f, 0.0f, 10.0f}});
    f.run(60, kFrame); // 1 s: 5 m up +Z toward A while turning toward B
    EXPECT_NEAR(f.position().z, 5.0f, 1e-4f);
    EXPECT_NEAR(f.position().x, 0.0f, 1e-6f);
    // B is 63 degrees off the way it walks; the turn lags the moving bearing by about 5.
    const Vec3 towardB = Vec3(-10.0f, 0.0f, 10.0f) - f.position();
    EXPECT_LT(degreesBetween(f.forward(), towardB), 6.0f);
}

TEST(WaypointMover, WithOneWaypointItWalksThereAndStays) {
    PatrolFixture f({{3.0f, 3.0f, 0.0f}});
    const Vec3 target{3.0f, 0.0f, 0.0f};
    f.run(10 * 60, kFrame);
    EXPECT_EQ(f.position(), target);
    EXPECT_LT(degreesBetween(f.forward(), target), 5.0f) << "turned the way it walked until it arrived";
    const Quat still = f.mover->transform().rotation();
    f.run(60, kFrame);
    EXPECT_EQ(f.position(), target);
    EXPECT_EQ(f.mover->transform().rotation(), still) << "no direction to turn to on the spot";
}

TEST(WaypointMover, WithNoWaitItHeadsOnOnTheFirstFrameWithinReach) {
    // The step is 1/12 m a frame; the reach 0.2 m. Without waiting it leaves before landing.
    for (const float wait : {0.0f, 1.0f}) {
        SCOPED_TRACE(wait);
        PatrolFixture f({{0.0f, 0.0f, 4.0f}, {4.0f, 0.0f, 4.0f}});
        f.mover->maxWaitTime = wait;
        const Vec3 A{0.0f, 0.0f, 4.0f};
        ASSERT_GT(f.runUntil([&] { return glm::length(f.position() - A) < 0.2f; }), 0);
        const Vec3 reached = f.position();
        f.run(1, kFrame);
        const Vec3 step = f.position() - reached;
        if (wait == 0.0f) {
            EXPECT_NEAR(glm::length(step), 5.0f / 60.0f, 1e-5f);
            EXPECT_LT(degreesBetween(step, Vec3(4.0f, 0.0f, 4.0f) - reached), 1e-2f) << "toward B at once";
        } else {
            EXPECT_GT(step.z, 0.0f) << "on to A first";
            EXPECT_EQ(step.x, 0.0f);
        }
    }
}

TEST(WaypointMover, PausedItNeitherMovesNorTurnsNorCountsTheWait) {
    PatrolFixture f({{0.0f, 0.0f, 1.0f}, {5.0f, 0.0f, 1.0f}});
    const Vec3 A{0.0f, 0.0f, 1.0f};
    const int arrival = f.runUntil([&] { return f.position() == A; });
    ASSERT_GT(arrival, 0);
    f.run(10, kFrame); // part of the wait, still turning toward B

    f.engine.time().setTimeScale(0.0f);
    const Quat turned = f.mover->transform().rotation();
    f.run(5 * 60, kFrame);
    EXPECT_EQ(f.position(), A);
    EXPECT_EQ(f.mover->transform().rotation(), turned);

    f.engine.time().setTimeScale(1.0f);
    const int rest = f.runUntil([&] { return f.position() != A; });
    // Within reach from 0.8 m: 1 s of waiting from there, less what passed before the pause.
    EXPECT_NEAR((arrival + 10 + rest) * kFrame, 0.8 / 5.0 + 1.0, 2 * kFrame);
}

TEST(WaypointMover, WithoutAWaypointParentOrChildrenItStandsStill) {
    PatrolFixture none({{1.0f, 0.0f, 1.0f}});
    none.mover->waypointParent = {};
    PatrolFixture childless({});
    for (PatrolFixture* f : {&none, &childless}) {
        f->run(60, kFrame);
        EXPECT_EQ(f->position(), Vec3(0.0f));
        EXPECT_EQ(f->mover->transform().rotation(), identityRotation());
        EXPECT_EQ(f->log.count(LogLevel::Warning) + f->log.count(LogLevel::Error), 0u);
    }
}

} // namespace
} // namespace lantern
