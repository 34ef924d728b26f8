/*
 * Checks that three GPU caches, for meshes, image files and render textures, reuse what they made
 * and free it on request. Each test asks a cache for the same thing twice and compares the pointer
 * or GL id, then drops owners and calls releaseUnused() before counting what is left. The caches
 * are locals of the test bodies, while the GL context and the log belong to the fixture and so
 * outlive them.
 */
#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderTexture.h"
#include "player/render/MeshCache.h"
#include "player/render/RenderTargets.h"
#include "player/render/Screenshot.h"
#include "player/render/TextureCache.h"
#include "tests/player/render/OffscreenTarget.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace lantern {
namespace {

// Each cache on a context of its own: what is drawn again is not uploaded again, and what its
// owner lets go is freed at the next release.
struct GpuCaches : testing::Test {
    test::OffscreenTarget context{4, 4};
    Log log;
};

TEST_F(GpuCaches, AMeshIsUploadedOnceAndFreedWhenItsDataGoes) {
    MeshCache meshes;
    // A copy of the cube, so this test alone owns it: its contents equal the preset's but it is a
    // separate object, and the cache must tell the two apart by object.
    auto data = std::make_shared<MeshData>(*presetMesh(MeshPreset::Cube));
    const GpuMesh* first = meshes.mesh(data);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(meshes.mesh(data), first) << "drawn again, not uploaded again";
    EXPECT_NE(meshes.mesh(presetMesh(MeshPreset::Cube)), first) << "other data, its own upload";
    meshes.releaseUnused();
    EXPECT_EQ(meshes.size(), 2u) << "both still held";
    // Drops the test's only reference to the copy. From the next release on, `first` may dangle,
    // so it is not used again.
    data.reset();
    meshes.releaseUnused();
    EXPECT_EQ(meshes.size(), 1u) << "the preset's stays, the dropped one is freed";
}

TEST_F(GpuCaches, AnImageIsDecodedOnceForAllItsAssetsAndFreedWhenTheyGo) {
    test::TempFolder dir;
    std::vector<std::uint8_t> texels(4 * 4 * 4, 200);
    std::string error;
    ASSERT_TRUE(writePng(dir.path() / "atlas.png", 4, 4, texels, error)) << error;
    Assets assets;
    for (const char* name : {"left", "right"}) {
        AssetInfo info;
        info.kind = AssetKind::Sprite;
        info.name = name;
        // Both sprites name the same file, so the cache should count one file for two assets.
        info.file = (dir.path() / "atlas.png").string();
        assets.add(info);
    }
    TextureCache textures(log, assets);
    const GLuint left = textures.texture(*assets.findShared(AssetKind::Sprite, "left")).id();
    EXPECT_EQ(textures.texture(*assets.findShared(AssetKind::Sprite, "right")).id(), left)
        << "two sprites of one atlas share its texture";
    EXPECT_EQ(textures.texture(*assets.findShared(AssetKind::Sprite, "left")).id(), left);
    EXPECT_EQ(textures.fileCount(), 1u);
    textures.releaseUnused();
    EXPECT_EQ(textures.fileCount(), 1u) << "still named by the table";
    // The pointers from findShared were temporaries, so after this the test itself holds no asset.
    assets.clear(); // another project opens
    textures.releaseUnused();
    EXPECT_EQ(textures.fileCount(), 0u);
    EXPECT_TRUE(log.lines().empty());
}

TEST_F(GpuCaches, ARenderTextureIsAFramebufferOfItsSizeAndDepthUntilReleased) {
    RenderTargets targets(log);
    const struct {
        int width, height, depth;
    } cases[] = {{64, 32, 16}, {20, 30, 24}, {16, 16, 32}, {8, 8, 0}};
    std::vector<std::shared_ptr<RenderTexture>> kept;
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " x " << c.height << ", " << c.depth << " bits");
        auto texture = std::make_shared<RenderTexture>(c.width, c.height, c.depth);
        const GlFramebuffer* target = targets.target(*texture);
        ASSERT_NE(target, nullptr);
        EXPECT_EQ(targets.target(*texture), target) << "made once";
        target->bind();
        // `depth` starts at 0 because the query below is skipped for a target without a depth
        // attachment, where asking for its size would be a GL error; the 8 x 8 case then compares
        // 0 with 0.
        GLint format = 0, depth = 0, red = 0;
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_RED_SIZE, &red);
        if (c.depth > 0)
            glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT,
                                                  GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE, &depth);
        glGetFramebufferAttachmentParameteriv(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0,
                                              GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &format);
        EXPECT_EQ(glCheckFramebufferStatus(GL_FRAMEBUFFER), static_cast<GLenum>(GL_FRAMEBUFFER_COMPLETE));
        EXPECT_EQ(format, GL_TEXTURE) << "its colour is a texture materials can sample";
        EXPECT_EQ(red, 8) << "RGBA8";
        EXPECT_EQ(depth, c.depth);
        EXPECT_EQ(target->width(), c.width);
        EXPECT_EQ(target->height(), c.height);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        // Keeps the texture alive past this iteration, so that only the steps after the loop
        // decide what is freed.
        kept.push_back(texture);
    }
    // Released but still held: the 64 x 32 texture must lose its target although its object lives
    // on.
    kept[0]->release();
    EXPECT_EQ(targets.target(*kept[0]), nullptr);
    kept.pop_back(); // the last one no longer held
    targets.releaseUnused();
    // Four were made; without the 64 x 32 and the 8 x 8 ones, the 20 x 30 and 16 x 16 targets
    // remain.
    EXPECT_EQ(targets.size(), 2u) << "the released and the dropped ones are freed";
}

} // namespace
} // namespace lantern
