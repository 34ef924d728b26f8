/*
 * Checks the arithmetic that turns a source position into a gain and a left-right pan. The gain
 * depends on distance alone, while the pan also depends on which way the listener faces. Both are
 * computed without an engine or a world.
 */
#include "engine/audio/Listener.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace lantern;

namespace {

TEST(Listener, GainIsFullNearThenFallsAsTheInverseOfDistanceToSilenceAtTheMaximum) {
    struct Case {
        float distance;
        float gain;
    };
    // Between the minimum of 2 and the maximum of 100 the gain is 2/d times (100 - d)/98. At 4
    // that is 0.5 * 96/98, about 0.49. The second factor brings the curve to 0 at the maximum
    // without a step. A NaN distance is silent.
    const Case cases[] = {
        {0.0f, 1.0f},
        {Listener::kMinDistance, 1.0f},
        {4.0f, 0.5f * 96.0f / 98.0f},
        {8.0f, 0.25f * 92.0f / 98.0f},
        {50.0f, 0.04f * 50.0f / 98.0f},
        {Listener::kMaxDistance, 0.0f},
        {1000.0f, 0.0f},
        {INFINITY, 0.0f},
        {NAN, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(Listener::gainAt(c.distance), c.gain) << c.distance;
    // Strictly falling all the way, with no step at either end.
    for (float d = Listener::kMinDistance; d < Listener::kMaxDistance; d += 0.5f)
        EXPECT_GT(Listener::gainAt(d), Listener::gainAt(d + 0.5f)) << d;
}

TEST(Listener, PanIsTheSideInTheListenersOwnAxes) {
    struct Case {
        const char* name;
        Vec3 source;
        float pan;
    };
    const Listener facingZ;
    // Pan is the sideways share of the direction: (4, 0, 4) gives 4/sqrt(32), about 0.707.
    const Case ahead[] = {
        {"right", {6.0f, 0.0f, 0.0f}, 1.0f},
        {"left", {-6.0f, 0.0f, 0.0f}, -1.0f},
        {"ahead", {0.0f, 0.0f, 6.0f}, 0.0f},
        {"behind", {0.0f, 0.0f, -6.0f}, 0.0f},
        {"ahead right", {4.0f, 0.0f, 4.0f}, std::sqrt(0.5f)},
        {"right, inside", {1.0f, 0.0f, 0.0f}, 0.5f}, // scaled down within the minimum distance
        {"at the ears", {0.0f, 0.0f, 0.0f}, 0.0f},
    };
    for (const Case& c : ahead)
        EXPECT_NEAR(facingZ.hear(c.source).pan, c.pan, 1e-6f) << c.name;

    // Turned to face +X from (10, 0, 0): world -Z is on its right, and gain counts from there.
    const Listener turned({10.0f, 0.0f, 0.0f}, eulerToRotation({0.0f, 90.0f, 0.0f}));
    EXPECT_NEAR(turned.hear({10.0f, 0.0f, -6.0f}).pan, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.hear({10.0f, 0.0f, 6.0f}).pan, -1.0f, 1e-6f);
    EXPECT_NEAR(turned.hear({18.0f, 0.0f, 0.0f}).pan, 0.0f, 1e-6f);
    // The source at x = 18 is 8 away from the listener at x = 10.
    EXPECT_FLOAT_EQ(turned.hear({18.0f, 0.0f, 0.0f}).gain, Listener::gainAt(8.0f));
    EXPECT_FLOAT_EQ(turned.hear({NAN, 0.0f, 0.0f}).gain, 0.0f);
}

} // namespace
