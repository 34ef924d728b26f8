/*
 * Checks how a gradient is evaluated: blended or stepped between its keys, held beyond the
 * outermost ones, and given defaults where keys are missing or unusable. Colour and alpha have
 * separate key lists, so the expected alpha follows its own keys.
 */
#include "engine/render/Gradient.h"

#include <gtest/gtest.h>

#include <limits>

using namespace lantern;

namespace {

void expectColor(const Color& actual, const Color& expected) {
    for (int i = 0; i < 4; ++i)
        EXPECT_NEAR(actual[i], expected[i], 1e-5f) << "channel " << i;
}

// Night blue at 0, orange at 0.25 (listed out of order), white at 1; alpha from 0 to 1.
Gradient dayGradient(GradientMode mode) {
    Gradient g;
    // The alpha of 1 inside these colours has no effect on the result: at t = 0 the alpha keys
    // give 0.
    g.colorKeys = {{Color(1, 1, 1, 1), 1.0f}, {Color(0, 0, 0.5f, 1), 0.0f}, {Color(1, 0.5f, 0, 1), 0.25f}};
    g.alphaKeys = {{0.0f, 0.0f}, {1.0f, 1.0f}};
    g.mode = mode;
    return g;
}

TEST(Gradient, BlendInterpolatesBetweenTheKeysAroundT) {
    const Gradient g = dayGradient(GradientMode::Blend);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        float t;
        Color want;
    };
    // For t = 0.625 the keys at 0.25 and 1 apply: (0.625 - 0.25) / 0.75 = 0.5, so orange and white
    // mix evenly to (1, 0.75, 0.5), while alpha is 0.625.
    const Case cases[] = {
        {0.0f, Color(0, 0, 0.5f, 0)},      // on the first key
        {0.25f, Color(1, 0.5f, 0, 0.25f)}, // on a middle key
        {0.125f, Color(0.5f, 0.25f, 0.25f, 0.125f)},
        {0.625f, Color(1, 0.75f, 0.5f, 0.625f)},
        {1.0f, Color(1, 1, 1, 1)},
        {-3.0f, Color(0, 0, 0.5f, 0)}, // clamped
        {7.0f, Color(1, 1, 1, 1)},
        {nan, Color(0, 0, 0.5f, 0)}, // NaN reads as 0
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t = " << c.t);
        expectColor(g.evaluate(c.t), c.want);
    }
}

TEST(Gradient, FixedTakesTheFirstKeyAtOrAfterT) {
    const Gradient g = dayGradient(GradientMode::Fixed);
    // Alpha steps as well: the next alpha key after 0.1 is the one at 1.
    expectColor(g.evaluate(0.1f), Color(1, 0.5f, 0, 1));
    expectColor(g.evaluate(0.25f), Color(1, 0.5f, 0, 1));
    expectColor(g.evaluate(0.26f), Color(1, 1, 1, 1));
}

TEST(Gradient, EndKeysHoldBeyondThemAndMissingOrBrokenKeysFallBackToWhite) {
    Gradient inner;
    inner.colorKeys = {{Color(1, 0, 0, 1), 0.4f}, {Color(0, 0, 1, 1), 0.6f}};
    expectColor(inner.evaluate(0.1f), Color(1, 0, 0, 1)); // no alpha keys: opaque
    expectColor(inner.evaluate(0.9f), Color(0, 0, 1, 1));

    expectColor(Gradient{}.evaluate(0.5f), colors::white);

    Gradient broken;
    broken.colorKeys = {{Color(1, 0, 0, 1), std::numeric_limits<float>::infinity()},
                        {Color(0, 1, 0, 1), 0.5f}};
    // The key at infinity is ignored, which leaves green for every t.
    expectColor(broken.evaluate(0.9f), Color(0, 1, 0, 1));

    // Two keys at one time: a step, with no division by zero.
    Gradient step;
    step.colorKeys = {{Color(0, 0, 0, 1), 0.5f}, {Color(1, 1, 1, 1), 0.5f}};
    expectColor(step.evaluate(0.5f), Color(0, 0, 0, 1));
    expectColor(step.evaluate(0.51f), Color(1, 1, 1, 1));
}

} // namespace
