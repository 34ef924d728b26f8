#include "player/render/SpriteBatch.h"
#include "tests/player/render/OffscreenTarget.h"

#include <gtest/gtest.h>

#include <array>

namespace lantern {
namespace {

TEST(SpriteBatch, DrawsQuadsInOrderWithBlendingAndBatchesByTexture) {
    test::OffscreenTarget target(64, 64);
    ASSERT_TRUE(target.ready());
    std::string error;
    auto batch = SpriteBatch::create(error);
    ASSERT_TRUE(batch) << error;
    // A 2 x 2 texture: red, green on the top row; blue, white below.
    const std::array<std::uint8_t, 16> texels{255, 0, 0,   255, 0,   255, 0,   255,
                                              0,   0, 255, 255, 255, 255, 255, 255};
    const GpuTexture texture = GpuTexture::fromPixels(2, 2, texels.data(), false);

    target.bind();
    glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    batch->begin(64, 64);
    batch->draw({0, 0, 32, 32, 0, 0, 1, 1, Color(1.0f), &texture});
    batch->draw(
        {32, 32, 16, 16, 0.5f, 0.5f, 1, 1, Color(1.0f, 1.0f, 0.0f, 1.0f), &texture}); // white texel, yellow
    batch->draw({40, 0, 16, 16, 0, 0, 1, 1, Color(1.0f, 1.0f, 1.0f, 0.5f), nullptr}); // half white
    batch->draw({8, 8, 8, 8, 0, 0, 1, 1, Color(0.0f, 1.0f, 1.0f, 1.0f), nullptr});    // later: on top
    batch->end();
    EXPECT_EQ(batch->drawCalls(), 2) << "one call per run of one texture";
    target.read();

    // Texel (0, 0) is the image's top left, at the quad's top left on screen.
    EXPECT_TRUE(target.near(2, 2, {255, 0, 0}));
    EXPECT_TRUE(target.near(29, 2, {0, 255, 0}));
    EXPECT_TRUE(target.near(2, 29, {0, 0, 255}));
    EXPECT_TRUE(target.near(29, 29, {255, 255, 255}));
    EXPECT_TRUE(target.near(40, 40, {255, 255, 0})) << "texture times colour";
    EXPECT_TRUE(target.near(48, 8, {128, 128, 128}, 3)) << "alpha blended over black";
    EXPECT_TRUE(target.near(12, 12, {0, 255, 255})) << "drawn in submission order";
    EXPECT_TRUE(target.near(60, 60, {0, 0, 0})) << "nothing drawn there";
}

} // namespace
} // namespace lantern
