#include "engine/core/Math.h"

#include "engine/core/Random.h"

#include <cmath>
#include <string>

#include <gtest/gtest.h>

namespace lantern {
namespace {

testing::AssertionResult near(const Vec3& actual, const Vec3& expected, float tolerance = 1e-5f) {
    if (glm::length(actual - expected) <= tolerance)
        return testing::AssertionSuccess();
    return testing::AssertionFailure()
           << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") is not (" << expected.x << ", "
           << expected.y << ", " << expected.z << ")";
}

// The conventions, as the engine states them: +Z forward, +X right, +Y up; Euler degrees are
// (pitch about X, yaw about Y, roll about Z) composed yaw * pitch * roll. The signs that follow:
// positive yaw turns forward toward right, positive pitch turns forward down, positive roll turns
// right toward up.
TEST(MathTest, EulerAnglesTurnTheAxesAsDocumented) {
    struct Case {
        const char* what;
        Vec3 euler;
        Vec3 axis;
        Vec3 expected;
    };
    const Case cases[] = {
        {"yaw 90 turns forward to right", {0, 90, 0}, axes::forward, axes::right},
        {"yaw 90 turns right to back", {0, 90, 0}, axes::right, -axes::forward},
        {"pitch 90 turns forward down", {90, 0, 0}, axes::forward, -axes::up},
        {"pitch 90 turns up to forward", {90, 0, 0}, axes::up, axes::forward},
        {"roll 90 turns right up", {0, 0, 90}, axes::right, axes::up},
        {"yaw -90 turns forward left", {0, -90, 0}, axes::forward, -axes::right},
        // Order: pitch before yaw (yaw outermost) sends forward straight down, not to the right.
        {"pitch then yaw", {90, 90, 0}, axes::forward, -axes::up},
        // Roll before yaw: right goes up first and stays up, not backward.
        {"roll then yaw", {0, 90, 90}, axes::right, axes::up},
        // Roll before pitch: right goes up, then pitch turns up to forward.
        {"roll then pitch", {90, 0, 90}, axes::right, axes::forward},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(near(eulerToRotation(c.euler) * c.axis, c.expected)) << c.what;
}

TEST(MathTest, RotationToEulerRoundTrips) {
    // Within the canonical range (pitch in [0, 90) or (270, 360)) the angles come back as given.
    const Vec3 canonical[] = {{0, 0, 0},      {10, 20, 30}, {0, 90, 0},      {45, 180, 0},
                              {300, 10, 350}, {89, 359, 1}, {271, 123, 200}, {0, 0, 180}};
    for (const Vec3& e : canonical) {
        SCOPED_TRACE(testing::Message() << e.x << ", " << e.y << ", " << e.z);
        const Vec3 back = rotationToEuler(eulerToRotation(e));
        for (int i = 0; i < 3; ++i) {
            const float diff = std::fmod(std::abs(back[i] - e[i]), 360.0f);
            EXPECT_LT(std::min(diff, 360.0f - diff), 1e-3f) << "angle " << i << " came back as " << back[i];
            EXPECT_GE(back[i], 0.0f);
            EXPECT_LT(back[i], 360.0f);
        }
    }
    // Anything else comes back as the same rotation. Within a hundredth of a degree of the poles
    // 32-bit rounding bounds the accuracy to a few hundredths of a degree.
    Random random(7);
    for (int i = 0; i < 500; ++i) {
        const Vec3 e{random.range(-720.0f, 720.0f), random.range(-720.0f, 720.0f),
                     random.range(-720.0f, 720.0f)};
        const Quat q = eulerToRotation(e);
        EXPECT_LT(angleBetween(eulerToRotation(rotationToEuler(q)), q), 0.05f)
            << e.x << ", " << e.y << ", " << e.z;
    }
    // Near and at gimbal lock (pitch +-90), where yaw and roll blur into one.
    for (float pitch : {88.0f, 89.5f, 89.9f, 89.99f, 90.0f, 90.01f, 90.5f, 269.5f, 270.0f, 270.3f}) {
        for (int i = 0; i < 20; ++i) {
            const Vec3 e{pitch, random.range(0.0f, 360.0f), random.range(0.0f, 360.0f)};
            const Quat q = eulerToRotation(e);
            EXPECT_LT(angleBetween(eulerToRotation(rotationToEuler(q)), q), 0.05f)
                << e.x << ", " << e.y << ", " << e.z;
        }
    }
}

TEST(MathTest, IdentityHasNoNegativeZeroAngles) {
    const Vec3 e = rotationToEuler(identityRotation());
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(e[i], 0.0f);
        EXPECT_FALSE(std::signbit(e[i])) << "angle " << i; // dumps would print "-0.0"
    }
}

TEST(MathTest, LookRotationTurnsForwardOntoTheDirection) {
    struct Case {
        Vec3 direction, up;
    };
    const Case cases[] = {{{1, 0, 0}, axes::up}, {{0, 0, -1}, axes::up}, {{3, 4, 5}, axes::up},
                          {{0, 1, 0}, axes::up}, {{0, -2, 0}, axes::up}, {{1, 0, 0}, {0, 0, 1}},
                          {{0, 0, 1}, {1, 1, 0}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.direction.x << ", " << c.direction.y << ", " << c.direction.z);
        const Quat q = lookRotation(c.direction, c.up);
        EXPECT_NEAR(glm::length(q), 1.0f, 1e-5f);
        EXPECT_TRUE(near(q * axes::forward, glm::normalize(c.direction)));
        const Vec3 up = q * axes::up;
        EXPECT_NEAR(glm::dot(up, q * axes::forward), 0.0f, 1e-5f);
        // Up leans toward the requested up wherever that is possible.
        if (glm::length(glm::cross(c.up, c.direction)) > 1e-3f) {
            EXPECT_GT(glm::dot(up, c.up), 0.0f);
        }
    }
    EXPECT_TRUE(near(lookRotation({1, 0, 0}) * axes::right, -axes::forward));
    EXPECT_TRUE(near(lookRotation({1, 0, 0}) * axes::up, axes::up));
    EXPECT_EQ(lookRotation({0, 0, 0}), identityRotation());
}

TEST(MathTest, SlerpIsClampedAndTakesTheShortArc) {
    const Quat a = identityRotation();
    const Quat b = eulerToRotation({0, 90, 0});
    EXPECT_LT(angleBetween(slerpClamped(a, b, -1.0f), a), 0.01f);
    EXPECT_LT(angleBetween(slerpClamped(a, b, 2.0f), b), 0.01f);
    EXPECT_NEAR(angleBetween(slerpClamped(a, b, 0.5f), a), 45.0f, 0.01f);
    EXPECT_NEAR(angleBetween(slerpClamped(a, -b, 0.5f), a), 45.0f, 0.01f); // -b is the same rotation
    EXPECT_NEAR(angleBetween(a, b), 90.0f, 0.01f);
    // Small angles are told apart too (an arc cosine of a dot product near 1 cannot).
    EXPECT_NEAR(angleBetween(a, eulerToRotation({0, 0.01f, 0})), 0.01f, 1e-4f);
    EXPECT_NEAR(angleBetween(eulerToRotation({10, 20, 30}), eulerToRotation({10, 20, 30.005f})), 0.005f,
                1e-4f);
    EXPECT_EQ(angleBetween(b, b), 0.0f);
}

TEST(MathTest, TurnTowardCoversTheFactorOfTheRemainingAngleAndKeepsAZeroDirection) {
    const Quat start = identityRotation();
    // Factor 0.2: a fifth of the 90 degrees; above 1 is clamped to arriving at once.
    EXPECT_NEAR(angleBetween(turnToward(start, {1, 0, 0}, 0.2f), start), 18.0f, 0.01f);
    EXPECT_LT(angleBetween(turnToward(start, {1, 0, 0}, 5.0f), lookRotation({1, 0, 0})), 0.01f);
    EXPECT_EQ(turnToward(start, {0, 0, 0}, 0.5f), start);
    const Quat nan = turnToward(start, {std::nanf(""), 0, 1}, 0.5f);
    EXPECT_EQ(nan, start);
    // The wanted rotation keeps world up: turning toward a point above pitches, never rolls.
    const Quat up = turnToward(start, {0, 1, 1}, 1.0f);
    EXPECT_NEAR((up * axes::right).y, 0.0f, 1e-5f);
}

TEST(MathTest, MoveTowardsStepsAtMostTheDistanceAndLandsExactly) {
    EXPECT_EQ(moveTowards({0, 0, 0}, {10, 0, 0}, 2.5f), Vec3(2.5f, 0, 0));
    EXPECT_EQ(moveTowards({0, 0, 0}, {1, 2, 2}, 3.0f), Vec3(1, 2, 2));
    EXPECT_EQ(moveTowards({0, 0, 0}, {1, 2, 2}, 10.0f), Vec3(1, 2, 2));
    EXPECT_EQ(moveTowards({4, 4, 4}, {4, 4, 4}, 0.0f), Vec3(4, 4, 4));
    EXPECT_EQ(moveTowards({0, 0, 0}, {3, 0, 0}, 0.0f), Vec3(0, 0, 0));
}

TEST(MathTest, SmoothDampClosesInWithoutOvershootAndStandsStillAtZeroTime) {
    Vec3 velocity{0.0f};
    Vec3 p{0.0f};
    const Vec3 target{10.0f, 0.0f, 0.0f};
    float previous = 0.0f;
    for (int i = 0; i < 120; ++i) {
        p = smoothDamp(p, target, velocity, 0.3f, 1.0f / 60.0f);
        ASSERT_GE(p.x, previous); // monotonic: critically damped, no oscillation
        ASSERT_LE(p.x, 10.0f);
        previous = p.x;
    }
    EXPECT_NEAR(p.x, 10.0f, 0.01f); // two seconds is several smoothing times
    const Vec3 still = smoothDamp({1, 2, 3}, target, velocity, 0.3f, 0.0f);
    EXPECT_EQ(still, Vec3(1, 2, 3));
    // A speed limit caps the step.
    Vec3 v{0.0f};
    const Vec3 capped = smoothDamp({0, 0, 0}, {100, 0, 0}, v, 0.1f, 0.1f, 5.0f);
    EXPECT_LE(capped.x, 0.5f + 1e-4f);
}

TEST(MathTest, NlerpIsClampedNormalisedAndTakesTheShortArc) {
    const Quat a = identityRotation();
    const Quat b = eulerToRotation({0, 90, 0});
    EXPECT_LT(angleBetween(nlerpClamped(a, b, 2.0f), b), 0.01f);
    EXPECT_LT(angleBetween(nlerpClamped(a, b, -1.0f), a), 0.01f);
    EXPECT_NEAR(angleBetween(nlerpClamped(a, b, 0.5f), a), 45.0f, 0.01f); // halfway by symmetry
    EXPECT_NEAR(glm::length(nlerpClamped(a, -b, 0.3f)), 1.0f, 1e-5f);
    EXPECT_LT(angleBetween(nlerpClamped(a, -b, 1.0f), b), 0.01f);
}

} // namespace
} // namespace lantern
