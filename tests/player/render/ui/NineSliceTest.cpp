/*
 * Checks the quads that spriteQuads computes for a sprite shown whole, sliced by its borders or
 * partly filled. The tests go through quadsOf, which fixes the image at 64 x 32 texels, so an
 * expected texture coordinate is a texel position divided by 64 across or by 32 down. Positions
 * and sizes are on-screen pixels, and an empty list means that nothing is to be drawn.
 */
#include "player/render/ui/NineSlice.h"

#include <gtest/gtest.h>

#include <vector>

// The geometry only: the texture is never sampled, so no GL context is made.

namespace lantern {
namespace {

const GpuTexture kTexture; // stands for a 64 x 32 image

std::vector<SpriteQuad> quadsOf(const Rect& box, PixelRect rect, SpriteBorder border, float scale = 1.0f,
                                float fill = 1.0f) {
    std::vector<SpriteQuad> out;
    spriteQuads(box, {&kTexture, 64, 32, rect, border}, scale, colors::white, fill, out);
    return out;
}

TEST(NineSlice, WithoutABorderOneQuadShowsTheRectangle) {
    // An empty rectangle means the whole image.
    const auto whole = quadsOf({5, 6, 64, 32}, {}, {});
    ASSERT_EQ(whole.size(), 1u);
    EXPECT_FLOAT_EQ(whole[0].u0, 0.0f) << "drawn at its size: texel for pixel";
    EXPECT_FLOAT_EQ(whole[0].v1, 1.0f);
    EXPECT_FLOAT_EQ(whole[0].width, 64.0f);

    // Magnified, a part of an atlas samples from half a texel inside its rectangle.
    const auto part = quadsOf({0, 0, 40, 40}, {16, 0, 16, 32}, {});
    ASSERT_EQ(part.size(), 1u);
    // The rectangle covers texels 16 to 32 across, so half a texel inside gives 16.5 and 31.5.
    // Sampling at the very edge would let linear filtering mix in the atlas neighbour.
    EXPECT_FLOAT_EQ(part[0].u0, 16.5f / 64.0f);
    EXPECT_FLOAT_EQ(part[0].u1, 31.5f / 64.0f);
    EXPECT_FLOAT_EQ(part[0].v0, 0.5f / 32.0f);
    EXPECT_FLOAT_EQ(part[0].v1, 31.5f / 32.0f);
}

TEST(NineSlice, CornersKeepTheirSizeAndTexelsWhileTheEdgesAndCentreStretch) {
    struct Case {
        const char* name;
        Rect box;
        float scale;
        float corner; // on-screen side of a corner
        float inset;  // texels the corner's inner edge moves in (magnified: half a texel)
    };
    // A corner is the 8-pixel border times the scale: 8, then 16. In the 12-pixel box two borders
    // would need 16, so each shrinks to 12 / 2 = 6.
    const Case cases[] = {
        {"stretched", {10, 20, 200, 100}, 1.0f, 8.0f, 0.0f},
        {"canvas scaled twice", {10, 20, 200, 100}, 2.0f, 16.0f, 0.5f},
        {"box smaller than the borders", {10, 20, 12, 12}, 1.0f, 6.0f, 0.0f},
    };
    for (const Case& c : cases) {
        // A 32 x 32 sprite at the left of the image, 8-pixel borders all round.
        const auto q = quadsOf(c.box, {0, 0, 32, 32}, {8, 8, 8, 8}, c.scale);
        // With 6-pixel corners in a 12-pixel box nothing is left between them, and the empty
        // middle row and column give no quads: 4 remain of 9.
        const bool centre = c.box.width > 2 * c.corner;
        ASSERT_EQ(q.size(), centre ? 9u : 4u) << c.name;
        // The order of the list matters here: top left first, bottom right last, and the centre
        // fifth when there are nine.
        const SpriteQuad& topLeft = q.front();
        const SpriteQuad& bottomRight = q.back();
        EXPECT_FLOAT_EQ(topLeft.x, c.box.x) << c.name;
        EXPECT_FLOAT_EQ(topLeft.width, c.corner) << c.name;
        EXPECT_FLOAT_EQ(topLeft.height, c.corner) << c.name;
        // In the small box the corner still ends at texel 8: its 8 texels are squeezed into 6
        // pixels, not cut.
        EXPECT_FLOAT_EQ(topLeft.u1, (8.0f - c.inset) / 64.0f) << c.name << ": the corner's texels, whole";
        EXPECT_FLOAT_EQ(topLeft.v1, (8.0f - c.inset) / 32.0f) << c.name;
        EXPECT_FLOAT_EQ(bottomRight.x + bottomRight.width, c.box.x + c.box.width) << c.name;
        EXPECT_FLOAT_EQ(bottomRight.width, c.corner) << c.name;
        // The right border starts at texel 32 - 8 = 24.
        EXPECT_FLOAT_EQ(bottomRight.u0, (24.0f + c.inset) / 64.0f) << c.name;
        if (centre) {
            const SpriteQuad& middle = q[4];
            EXPECT_FLOAT_EQ(middle.width, c.box.width - 2 * c.corner) << c.name;
            EXPECT_FLOAT_EQ(middle.height, c.box.height - 2 * c.corner) << c.name;
            EXPECT_FLOAT_EQ(middle.u0, 8.5f / 64.0f)
                << c.name << ": stretched, it samples its own texels only";
            EXPECT_FLOAT_EQ(middle.u1, 23.5f / 64.0f) << c.name;
        }
    }
}

TEST(NineSlice, FillCutsThePictureAtItsFractionOfTheWidth) {
    const auto q = quadsOf({0, 0, 64, 32}, {0, 0, 64, 32}, {}, 1.0f, 0.25f);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_FLOAT_EQ(q[0].width, 16.0f);
    EXPECT_FLOAT_EQ(q[0].u1, 0.25f) << "cut, not squeezed";

    // The fill ends at 50 of 100 pixels. The columns span 0 to 8, 8 to 92 and 92 to 100, so the
    // last falls away and the middle one is cut: two columns of three rows make 6.
    const auto sliced = quadsOf({0, 0, 100, 40}, {0, 0, 32, 32}, {8, 8, 8, 8}, 1.0f, 0.5f);
    ASSERT_EQ(sliced.size(), 6u) << "the right column is cut away";
    for (const SpriteQuad& quad : sliced)
        EXPECT_LE(quad.x + quad.width, 50.0f + 1e-4f);
    EXPECT_TRUE(quadsOf({0, 0, 100, 40}, {}, {}, 1.0f, 0.0f).empty());
}

} // namespace
} // namespace lantern
