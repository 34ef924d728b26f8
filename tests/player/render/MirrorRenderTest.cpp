#include "game/GameTypes.h"
#include "game/events/PlanarRealtimeReflection.h"
#include "tests/player/render/RenderScene.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <array>

namespace lantern {
namespace {

using test::RenderScene;

// A dark mirror floor at height 0 with the game's reflection behaviour, a red box above it and
// the camera 2 units up looking 25 degrees down at them.
struct MirrorFloor : RenderScene {
    MirrorFloor() {
        registerGameTypes(engine.types());
        camera->transform().setPosition(Vec3(0.0f, 2.0f, 0.0f));
        camera->transform().setEulerAngles(Vec3(25.0f, 0.0f, 0.0f));
        GameObject* floor = world().createObject("Floor", nullptr, nullptr, false);
        floor->transform().setPosition(Vec3(0.0f, 0.0f, 8.0f));
        floor->addComponent<MeshFilter>()->mesh = MeshPreset::Plane;
        auto* renderer = floor->addComponent<Renderer>();
        renderer->color = Color(0.1f, 0.1f, 0.1f, 1.0f);
        renderer->sharedMaterials = {std::make_shared<Material>("Mirror", "FX/MirrorReflection",
                                                                std::vector<std::string>{"_ReflectionTex"})};
        floor->addComponent<PlanarRealtimeReflection>()->m_TextureResolution = 128;
        world().bringUp(*floor);
        box("Red", Vec3(0.0f, 1.0f, 6.0f), Vec3(0.6f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    }
    bool red(int x, int y) const {
        const auto p = target.at(x, y);
        return p[0] > 120 && p[0] > p[1] + 80 && p[0] > p[2] + 80;
    }
};

TEST(MirrorRender, TheMirrorShowsAnObjectAboveItAtTheReflectedPlace) {
    MirrorFloor scene;
    scene.render();
    const auto [bx, by] = scene.pixelOf(Vec3(0.0f, 1.0f, 6.0f));
    EXPECT_TRUE(scene.red(bx, by)) << "the box itself";
    // Its image in the floor: where the box's point mirrored through the floor's plane shows.
    const auto [mx, my] = scene.pixelOf(Vec3(0.0f, -1.0f, 6.0f));
    ASSERT_GT(my, by);
    EXPECT_TRUE(scene.red(mx, my)) << "the reflection at " << mx << ", " << my;
    // Halfway between them lies bare floor, reflecting only the black background.
    const auto [fx, fy] = scene.pixelOf(Vec3(0.0f, 0.0f, 6.0f));
    EXPECT_FALSE(scene.red(fx, fy)) << "bare floor at " << fx << ", " << fy;
    EXPECT_FALSE(scene.red(mx + 30, my)) << "bare floor beside the reflection";
}

TEST(MirrorRender, TheReflectionIsSampledThroughTheMaterialsProjectionMatrix) {
    RenderScene scene;
    // A side camera renders red over green into a texture; a mirror quad at the left of the view
    // maps its own corners to the texture's corners through a hand-set _ProjMatrix, so the whole
    // picture shows on it. Sampled by screen position instead, the quad would show the picture's
    // left part only, or be stretched over the screen.
    Camera* sideCamera = scene.sideView("reflection");
    auto mirror = std::make_shared<Material>("Mirror", "FX/MirrorReflection",
                                             std::vector<std::string>{"_ReflectionTex"});
    mirror->setTexture("_ReflectionTex", MaterialTexture{Texture{}, sideCamera->targetTexture});
    constexpr float kSize = 1.2f;
    // Local points (with the object's scale) to texture coordinates: the quad's corners to 0 and 1.
    mirror->setMatrix("_ProjMatrix", glm::translate(Mat4(1.0f), Vec3(0.5f, 0.5f, 0.0f)) *
                                         glm::scale(Mat4(1.0f), Vec3(1.0f / kSize)));
    const Vec3 at(-1.3f, 0.0f, 3.0f);
    scene.quad("Mirror", at, kSize, mirror)->color = colors::black; // only the reflection shows
    scene.render();

    const struct {
        Vec3 offset;
        std::array<int, 3> rgb;
        const char* what;
    } cases[] = {{{0.0f, 0.3f, 0.0f}, {255, 0, 0}, "the picture's top half on the quad's"},
                 {{0.0f, -0.3f, 0.0f}, {0, 255, 0}, "its bottom half below"},
                 {{0.5f, 0.0f, 0.0f}, {0, 0, 255}, "its clear colour at the right edge"},
                 {{-0.5f, 0.0f, 0.0f}, {0, 0, 255}, "and at the left"}};
    for (const auto& c : cases) {
        const auto [x, y] = scene.pixelOf(at + c.offset);
        EXPECT_TRUE(scene.target.near(x, y, c.rgb, 32))
            << c.what << " at " << x << ", " << y << ": " << scene.target.at(x, y)[0] << " "
            << scene.target.at(x, y)[1] << " " << scene.target.at(x, y)[2];
    }
}

// A reflection is rendered only where its mirrors sample it; a texture that something else also
// shows must still be rendered whole.
TEST(MirrorRender, AReflectionIsRenderedWhereItsMirrorSamplesItAndWholeWhereAPictureShowsIt) {
    for (bool picture : {false, true}) {
        RenderScene scene;
        Camera* sideCamera = scene.sideView("reflection");
        auto mirror = std::make_shared<Material>("Mirror", "FX/MirrorReflection",
                                                 std::vector<std::string>{"_ReflectionTex"});
        mirror->setTexture("_ReflectionTex", MaterialTexture{Texture{}, sideCamera->targetTexture});
        // The mirror (0.5 wide) samples only a tenth of the texture each way, inside the red box's
        // image, off its centre.
        mirror->setMatrix("_ProjMatrix", glm::translate(Mat4(1.0f), Vec3(0.45f, 0.65f, 0.0f)) *
                                             glm::scale(Mat4(1.0f), Vec3(0.2f)));
        const Vec3 mirrorAt(-1.5f, 0.0f, 3.0f);
        scene.quad("Mirror", mirrorAt, 0.5f, mirror)->color = colors::black;
        const Vec3 pictureAt(0.5f, 0.0f, 3.0f);
        if (picture) {
            auto shown = std::make_shared<Material>("Picture", "Unlit/Texture", std::vector<std::string>{});
            shown->setTexture(Material::kMainTexture, MaterialTexture{Texture{}, sideCamera->targetTexture});
            scene.quad("Picture", pictureAt, 1.2f, shown);
        }
        scene.render();
        const auto [mx, my] = scene.pixelOf(mirrorAt);
        EXPECT_TRUE(scene.target.near(mx, my, {255, 0, 0}, 32))
            << "the mirror's part of the texture" << (picture ? ", with the picture" : "");
        if (!picture)
            continue;
        for (const Vec3& offset : {Vec3(0.5f, 0.0f, 0.0f), Vec3(0.0f, 0.5f, 0.0f)}) {
            const auto [x, y] = scene.pixelOf(pictureAt + offset);
            EXPECT_TRUE(scene.target.near(x, y, {0, 0, 255}, 32))
                << "the side camera's clear colour at " << x << ", " << y << ": " << scene.target.at(x, y)[0]
                << " " << scene.target.at(x, y)[1] << " " << scene.target.at(x, y)[2];
        }
    }
}

} // namespace
} // namespace lantern
