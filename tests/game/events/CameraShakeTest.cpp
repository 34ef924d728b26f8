#include "game/events/CameraShake.h"
#include "game/events/ShakeTest.h"

#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/input/Input.h"
#include "tests/game/events/ZoneFixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace lantern {
namespace {

using Properties = CameraShake::Properties;

Properties properties(float angle, float strength, float maxSpeed, float minSpeed, float duration,
                      float noise, float damping, float rotation) {
    Properties p(angle, strength, maxSpeed, duration, noise, damping, rotation);
    p.minSpeed = minSpeed;
    return p;
}

// Degrees of a rotation about Y alone (positive from +Z toward +X).
float yawOf(const Quat& q) {
    return glm::degrees(2.0f * std::atan2(q.y, q.w));
}

// The shaker on "Rig/Shake", resting at its local origin under a rig placed elsewhere.
class CameraShakeTest : public testing::Test {
protected:
    CameraShakeTest() {
        GameObject* rig = f.object("Rig", Vec3(3.0f, 4.0f, 5.0f));
        shakeObject = f.object("Shake", Vec3(0.0f), rig);
        shake = shakeObject->addComponent<CameraShake>();
    }
    Vec3 position() const { return shakeObject->transform().localPosition(); }
    Quat rotation() const { return shakeObject->transform().localRotation(); }
    bool shaking() { return f.engine.scheduler().pendingCount() > 0; }

    test::ZoneFixture f;
    GameObject* shakeObject = nullptr;
    CameraShake* shake = nullptr;
};

// Frames of 0.25 s make every step exact: a first leg of length 1 at 1 unit/s takes four of them,
// and with a duration of 2 s the second leg begins at completion 0.5. A minSpeed of 100 makes every
// later leg (speed 100 - 99 x damping) arrive within its first frame, so each frame ends on the
// waypoint, whose reach is the damping factor itself.
struct CurveCase {
    float dampingPercent;
    float atHalf; // DampingCurve(0.5, dampingPercent)
};

TEST_F(CameraShakeTest, TheDampingCurveSetsTheReachOfEachLegAndTheShakeEndsAtTheOrigin) {
    const CurveCase cases[] = {
        {0.0f, std::pow(0.75f, 3.0f)},
        {1.0f, std::pow(1.0f - std::pow(0.5f, 0.25f), 3.0f)}, // close to 0
        {0.5f, std::pow(1.0f - std::pow(0.5f, 1.125f), 3.0f)},
        {-1.0f, std::pow(0.75f, 3.0f)},                       // read as 0
        {2.0f, std::pow(1.0f - std::pow(0.5f, 0.25f), 3.0f)}, // read as 1
    };
    for (const CurveCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "dampingPercent " << c.dampingPercent);
        test::ZoneFixture g;
        GameObject* o = g.object("Shake");
        auto* s = o->addComponent<CameraShake>();
        g.run(1, 0.25); // the first step runs at once, with this frame's time
        s->StartShake(properties(0.0f, 1.0f, 1.0f, 100.0f, 2.0f, 0.0f, c.dampingPercent, 1.0f));
        EXPECT_EQ(o->transform().localPosition(), Vec3(0.25f, 0.0f, 0.0f));
        g.run(3, 0.25);
        // At completion 0 the curve is 1: the first leg reaches the full strength, yawing the whole
        // 10 degrees toward it.
        EXPECT_EQ(o->transform().localPosition(), Vec3(1.0f, 0.0f, 0.0f));
        EXPECT_NEAR(yawOf(o->transform().localRotation()), 10.0f, 1e-3f);

        g.run(1, 0.25);
        const Vec3 second = o->transform().localPosition();
        EXPECT_NEAR(second.x, -c.atHalf, 1e-6f);
        EXPECT_NEAR(second.y, 0.0f, 1e-6f);
        EXPECT_NEAR(yawOf(o->transform().localRotation()), -10.0f * c.atHalf, 1e-3f);

        // Completion reaches 1 four frames later: the curve is 0, and that leg ends on the origin.
        g.run(4, 0.25);
        EXPECT_EQ(o->transform().localPosition(), Vec3(0.0f));
        EXPECT_NEAR(angleBetween(o->transform().localRotation(), identityRotation()), 0.0f, 1e-3f);
        g.run(2, 0.25);
        EXPECT_EQ(g.engine.scheduler().pendingCount(), 0u) << "settled: the routine has ended";
        EXPECT_EQ(o->transform().localPosition(), Vec3(0.0f));
    }
}

TEST_F(CameraShakeTest, AZeroAngleWithoutNoiseAlternatesAlongXWithShrinkingReachAndPureYaw) {
    f.steps(1);
    shake->StartShake(properties(0.0f, 1.0f, 20.0f, 0.5f, 1.0f, 0.0f, 0.5f, 0.5f));
    std::vector<float> turns; // x where the motion along X reverses: the waypoints reached
    float previousX = 0.0f;
    float direction = 1.0f;
    for (int i = 0; i < 500 && shaking(); ++i) {
        const Vec3 p = position();
        const Quat q = rotation();
        EXPECT_NEAR(p.y, 0.0f, 1e-5f);
        EXPECT_EQ(p.z, 0.0f);
        EXPECT_NEAR(q.x, 0.0f, 1e-5f) << "no pitch";
        EXPECT_NEAR(q.z, 0.0f, 1e-5f) << "no roll";
        EXPECT_LE(std::abs(yawOf(q)), 5.0f + 1e-4f);
        const float step = p.x - previousX;
        if (step != 0.0f && (step > 0.0f) != (direction > 0.0f)) {
            turns.push_back(previousX);
            direction = -direction;
        }
        previousX = p.x;
        f.steps(1);
    }
    ASSERT_GE(turns.size(), 4u);
    EXPECT_FLOAT_EQ(turns[0], 1.0f) << "the first leg heads for (strength, 0, 0)";
    for (std::size_t i = 1; i < turns.size(); ++i) {
        EXPECT_LT(turns[i] * turns[i - 1], 0.0f) << "legs alternate";
        EXPECT_LE(std::abs(turns[i]), std::abs(turns[i - 1])) << "the reach shrinks";
    }
    EXPECT_FALSE(shaking());
    EXPECT_EQ(position(), Vec3(0.0f));
}

// Each case must settle at the origin with no NaN or infinite pose on the way; pausedStart
// starts it at time scale 0, where the first frame's step is 0 / 0 for a zero duration.
struct SettleCase {
    const char* name;
    Properties properties;
    bool pausedStart = false;
};

TEST_F(CameraShakeTest, EveryShakeComesToRestAtTheOriginWithoutAnUnusablePose) {
    const SettleCase cases[] = {
        // Made by the constructor: minSpeed stays 0, and the last leg travels at the slowest speed.
        {"constructed", Properties(30.0f, 0.5f, 8.0f, 0.6f, 0.4f, 0.3f, 1.0f)},
        {"no duration", Properties(30.0f, 0.5f, 5.0f, 0.0f, 0.0f, 0.0f, 1.0f)},
        {"no duration, paused", Properties(30.0f, 0.5f, 5.0f, 0.0f, 0.0f, 0.0f, 1.0f), true},
        {"negative duration", Properties(30.0f, 0.5f, 5.0f, -1.0f, 0.0f, 0.0f, 1.0f)},
        {"no strength", Properties(30.0f, 0.0f, 5.0f, 1.0f, 0.5f, 0.5f, 1.0f)},
        {"no speed at all", Properties(30.0f, 0.2f, 0.0f, 0.5f, 0.5f, 0.5f, 1.0f)},
        {"negative speeds", properties(30.0f, 0.2f, -3.0f, -1.0f, 0.5f, 0.5f, 0.5f, 1.0f)},
    };
    for (const SettleCase& c : cases) {
        SCOPED_TRACE(c.name);
        test::ZoneFixture g;
        GameObject* o = g.object("Shake");
        auto* s = o->addComponent<CameraShake>();
        if (c.pausedStart)
            g.engine.time().setTimeScale(0.0f);
        g.steps(1);
        s->StartShake(c.properties);
        int frames = 0;
        for (; frames < 1000 && g.engine.scheduler().pendingCount() > 0; ++frames) {
            ASSERT_TRUE(isFinite(o->transform().localPosition())) << "frame " << frames;
            ASSERT_TRUE(isFinite(o->transform().localRotation())) << "frame " << frames;
            if (c.pausedStart && frames == 10)
                g.engine.time().setTimeScale(1.0f);
            g.steps(1);
        }
        EXPECT_LT(frames, 1000) << "settles within 20 s";
        EXPECT_EQ(o->transform().localPosition(), Vec3(0.0f));
        EXPECT_NEAR(angleBetween(o->transform().localRotation(), identityRotation()), 0.0f, 1e-3f);
        EXPECT_EQ(g.problems(), 0);
    }
}

TEST(CameraShakeSpeed, ThePositiveMinSpeedOfASlowShakeIsKeptAndOnlyNoMinSpeedIsRaised) {
    struct Case {
        float minSpeed, maxSpeed;
        float firstStep; // local units along X in the first 0.25 s frame of a leg of length 1
    };
    const Case cases[] = {
        {0.05f, 0.05f, 0.0125f}, // slower than the floor for a shake at rest, and kept
        {0.05f, 0.0f, 0.0125f},  // no maxSpeed: the legs at full strength still travel at minSpeed
        {0.0f, 0.05f, 0.025f},   // no minSpeed: raised to 0.1 units/s
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "minSpeed " << c.minSpeed << ", maxSpeed " << c.maxSpeed);
        test::ZoneFixture g;
        GameObject* o = g.object("Shake");
        auto* s = o->addComponent<CameraShake>();
        g.run(1, 0.25);
        s->StartShake(properties(0.0f, 1.0f, c.maxSpeed, c.minSpeed, 10.0f, 0.0f, 0.0f, 0.0f));
        EXPECT_NEAR(o->transform().localPosition().x, c.firstStep, 1e-6f);
    }
}

TEST_F(CameraShakeTest, EachLegTurnsByHalfACircleGiveOrTakeOneValueDrawTimesTheNoise) {
    f.run(1, 0.25);
    f.engine.random().seed(2024);
    Random expected(2024);
    // Full noise, no damping to speak of in the first two legs (duration 100 s), minSpeed 100 so
    // each later leg ends on its waypoint within its first frame.
    shake->StartShake(properties(30.0f, 1.0f, 100.0f, 100.0f, 100.0f, 1.0f, 0.0f, 0.0f));
    float angle = 30.0f - 180.0f;
    for (int leg = 0; leg < 3; ++leg) {
        angle += 180.0f + (expected.value() - 0.5f) * 180.0f;
        const Vec3 p = position();
        EXPECT_NEAR(glm::degrees(std::atan2(p.y, p.x)),
                    glm::degrees(std::atan2(std::sin(glm::radians(angle)), std::cos(glm::radians(angle)))),
                    1e-2f)
            << "leg " << leg;
        f.run(1, 0.25);
    }
}

TEST_F(CameraShakeTest, ARestartMidShakeStartsFromWhereTheObjectIsAndOnlyOneRoutineMovesIt) {
    f.steps(1);
    shake->StartShake(properties(0.0f, 1.0f, 2.0f, 1.0f, 2.0f, 0.0f, 0.0f, 1.0f));
    f.steps(10);
    const Vec3 from = position();
    ASSERT_GT(from.x, 0.3f);

    // Straight up at 1 unit/s, no tilt: the first frame goes 0.02 units from the current pose.
    shake->StartShake(properties(90.0f, 0.5f, 1.0f, 0.5f, 1.0f, 0.0f, 0.0f, 0.0f));
    const Vec3 waypoint(std::cos(glm::radians(90.0f)) * 0.5f, 0.5f, 0.0f);
    const float t = 0.02f / glm::distance(from, waypoint);
    const Vec3 expected = from * (1.0f - t) + waypoint * t;
    EXPECT_NEAR(position().x, expected.x, 1e-6f);
    EXPECT_NEAR(position().y, expected.y, 1e-6f);
    EXPECT_EQ(f.engine.scheduler().pendingCount(), 1u);

    // The old shake, along X, would pull the object off the vertical line it now keeps to.
    f.steps(40);
    EXPECT_NEAR(position().x, 0.0f, 1e-5f);
    for (int i = 0; i < 200 && shaking(); ++i) {
        EXPECT_NEAR(position().x, 0.0f, 1e-5f);
        f.steps(1);
    }
    EXPECT_FALSE(shaking());
    EXPECT_EQ(position(), Vec3(0.0f));
}

TEST_F(CameraShakeTest, APausedGameHoldsTheShakeWhereItIs) {
    f.steps(1);
    shake->StartShake(properties(45.0f, 0.5f, 4.0f, 1.0f, 1.0f, 0.5f, 0.5f, 1.0f));
    f.steps(5);
    f.engine.time().setTimeScale(0.0f);
    const Vec3 heldAt = position();
    const Quat heldRotation = rotation();
    f.steps(50);
    EXPECT_EQ(position(), heldAt);
    EXPECT_EQ(rotation(), heldRotation);
    EXPECT_TRUE(shaking());

    f.engine.time().setTimeScale(1.0f);
    f.steps(1);
    EXPECT_NE(position(), heldAt);
    f.steps(300);
    EXPECT_FALSE(shaking());
    EXPECT_EQ(position(), Vec3(0.0f));
}

TEST_F(CameraShakeTest, PropertiesThatAreNoFiniteNumbersAreRefusedAndTheRunningShakeGoesOn) {
    f.steps(1);
    shake->StartShake(properties(0.0f, 1.0f, 2.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f));
    f.steps(3);
    Properties broken = properties(0.0f, 1.0f, 2.0f, 1.0f, 1.0f, 0.0f, 0.0f, 0.0f);
    broken.strength = NAN;
    const Vec3 before = position();
    shake->StartShake(broken);
    EXPECT_EQ(position(), before) << "no step of a new shake";
    EXPECT_EQ(
        f.logged(LogLevel::Error, "CameraShake on 'Rig/Shake': properties field 'strength' is not a finite"),
        1);
    f.steps(1);
    EXPECT_GT(position().x, before.x) << "the first shake still heads for (1, 0, 0)";
}

TEST(CameraShakeProperties, TheConstructorStoresSpeedAsMaxSpeedAndClampsThePercentages) {
    struct Case {
        float noise, damping, rotation;
        float wantNoise, wantDamping, wantRotation;
    };
    const Case cases[] = {
        {1.5f, -0.2f, 0.5f, 1.0f, 0.0f, 0.5f},
        {0.3f, 0.7f, 2.0f, 0.3f, 0.7f, 1.0f},
        {-4.0f, 1.0f, 0.0f, 0.0f, 1.0f, 0.0f},
    };
    for (const Case& c : cases) {
        const Properties p(-30.0f, 0.4f, 12.0f, -2.0f, c.noise, c.damping, c.rotation);
        EXPECT_EQ(p.angle, -30.0f);
        EXPECT_EQ(p.strength, 0.4f);
        EXPECT_EQ(p.maxSpeed, 12.0f);
        EXPECT_EQ(p.minSpeed, 0.0f);
        EXPECT_EQ(p.duration, -2.0f);
        EXPECT_EQ(p.noisePercent, c.wantNoise);
        EXPECT_EQ(p.dampingPercent, c.wantDamping);
        EXPECT_EQ(p.rotationPercent, c.wantRotation);
    }
}

TEST_F(CameraShakeTest, SpaceStartsTheSceneDataPropertiesOnTheFirstShaker) {
    GameObject* tester = f.object("Tester");
    auto* test = tester->addComponent<ShakeTest>();
    f.setField(*test, "testProperties",
               Value(Value::Object{{"angle", 90},
                                   {"strength", 0.5},
                                   {"maxSpeed", 1.0},
                                   {"minSpeed", 1.0},
                                   {"duration", 1.0},
                                   {"noisePercent", 0},
                                   {"dampingPercent", 0.5},
                                   {"rotationPercent", 0}}));
    EXPECT_EQ(test->testProperties.minSpeed, 1.0f);
    f.steps(3);
    EXPECT_EQ(position(), Vec3(0.0f));

    f.engine.input().pressKey(Key::Space);
    f.steps(1);
    // Straight up at 1 unit/s: 0.02 units in the frame of the press.
    EXPECT_NEAR(position().x, 0.0f, 1e-6f);
    EXPECT_NEAR(position().y, 0.02f, 1e-6f);
    f.steps(10); // held: no restart
    EXPECT_NEAR(position().y, 0.22f, 1e-5f);

    // With no shaker left, Space is reported once and nothing else happens.
    f.world().destroyNow(*shakeObject);
    for (int i = 0; i < 2; ++i) {
        f.engine.input().releaseKey(Key::Space);
        f.steps(1);
        f.engine.input().pressKey(Key::Space);
        f.steps(1);
    }
    EXPECT_EQ(f.logged(LogLevel::Error, "ShakeTest on 'Tester': the scene has no active CameraShake"), 1);
    EXPECT_EQ(f.problems(), 1);
}

} // namespace
} // namespace lantern
