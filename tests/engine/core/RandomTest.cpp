/*
 * Checks Random for repeatable sequences and for the bounds of its integer and float ranges.
 * Integer ranges leave out their maximum, while float ranges may return either end. Seeds are
 * fixed, so a failure can be reproduced.
 */
#include "engine/core/Random.h"

#include <algorithm>
#include <climits>
#include <vector>

#include <gtest/gtest.h>

namespace lantern {
namespace {

TEST(RandomTest, SameSeedSameSequence) {
    Random a(42);
    Random b(42);
    Random c(43);
    std::vector<float> fromA, fromB, fromC;
    for (int i = 0; i < 100; ++i) {
        // Mixing the three kinds of draw in one sum makes a divergence in any of them show up.
        fromA.push_back(a.range(0.0f, 10.0f) + static_cast<float>(a.range(0, 1000)) + a.value());
        fromB.push_back(b.range(0.0f, 10.0f) + static_cast<float>(b.range(0, 1000)) + b.value());
        fromC.push_back(c.range(0.0f, 10.0f) + static_cast<float>(c.range(0, 1000)) + c.value());
    }
    EXPECT_EQ(fromA, fromB);
    EXPECT_NE(fromA, fromC);
    // Seeding again restarts the sequence, so the next sum equals the first one.
    a.seed(42);
    EXPECT_EQ(a.range(0.0f, 10.0f) + static_cast<float>(a.range(0, 1000)) + a.value(), fromB.front());
}

TEST(RandomTest, IntRangeExcludesItsMaximum) {
    struct Case {
        int min, max;
    };
    // The widest range here has six values, so 2000 draws are ample to hit both ends; {5, 6} can
    // only give 5.
    const Case cases[] = {{0, 2}, {-3, 3}, {5, 6}, {INT_MIN, INT_MIN + 3}, {INT_MAX - 3, INT_MAX}};
    Random random(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "[" << c.min << ", " << c.max << ")");
        int low = INT_MAX, high = INT_MIN;
        for (int i = 0; i < 2000; ++i) {
            const int v = random.range(c.min, c.max);
            ASSERT_GE(v, c.min);
            ASSERT_LT(v, c.max);
            low = std::min(low, v);
            high = std::max(high, v);
        }
        EXPECT_EQ(low, c.min);
        EXPECT_EQ(high, c.max - 1);
    }
    EXPECT_EQ(random.range(4, 4), 4);
    // An empty or reversed range returns its first argument.
    EXPECT_EQ(random.range(9, 4), 9);
    for (int i = 0; i < 1000; ++i) {
        // The width of this range does not fit in an int, so computing it as one would overflow.
        const int v = random.range(INT_MIN, INT_MAX);
        ASSERT_LT(v, INT_MAX);
    }
}

TEST(RandomTest, FloatRangeStaysWithinBothEndsInEitherOrder) {
    Random random(2);
    float low = 1e9f, high = -1e9f;
    for (int i = 0; i < 20000; ++i) {
        const float v = random.range(-2.5f, 7.5f);
        ASSERT_GE(v, -2.5f);
        ASSERT_LE(v, 7.5f);
        low = std::min(low, v);
        high = std::max(high, v);
        // The ends may be given in either order.
        const float swapped = random.range(1.0f, -1.0f);
        ASSERT_GE(swapped, -1.0f);
        ASSERT_LE(swapped, 1.0f);
        const float unit = random.value();
        ASSERT_GE(unit, 0.0f);
        ASSERT_LE(unit, 1.0f);
    }
    // The draws spread over the whole range.
    EXPECT_LT(low, -2.4f);
    // The top 0.1 is a hundredth of the range, so about 200 of the 20000 draws should land there.
    EXPECT_GT(high, 7.4f);
    EXPECT_EQ(random.range(3.0f, 3.0f), 3.0f);
}

} // namespace
} // namespace lantern
