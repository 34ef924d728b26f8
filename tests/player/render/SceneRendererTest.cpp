#include "engine/assets/Assets.h"
#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "player/render/Screenshot.h"
#include "tests/player/render/RenderScene.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace lantern {
namespace {

using test::RenderScene;

// A 2 x 2 image: red, green on the top row; blue, white below.
void write2x2(const std::filesystem::path& file) {
    std::vector<std::uint8_t> texels{255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 255};
    std::string error;
    ASSERT_TRUE(writePng(file, 2, 2, texels, error)) << error;
}

MaterialPtr texturedMaterial(Engine& engine, const std::string& asset, const std::filesystem::path& file) {
    AssetInfo info;
    info.kind = AssetKind::Texture;
    info.name = asset;
    info.file = file.string();
    info.width = 2;
    info.height = 2;
    engine.assets().add(info);
    auto material = std::make_shared<Material>(asset + " material", "Diffuse", std::vector<std::string>{});
    material->setMainTexture(engine.assets().get<AssetKind::Texture>(asset));
    return material;
}

int warningsNaming(const Log& log, const std::string& text) {
    return static_cast<int>(std::count_if(log.lines().begin(), log.lines().end(), [&](const LogLine& line) {
        return line.level == LogLevel::Warning && line.text.find(text) != std::string::npos;
    }));
}

TEST(SceneRenderer, ANearBoxHidesAFarBoxBehindIt) {
    RenderScene scene;
    // The near box first: drawn in that order without a depth buffer, the far one would cover it.
    scene.box("Near", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f), Color(0.0f, 1.0f, 0.0f, 1.0f));
    scene.box("Far", Vec3(0.0f, 0.0f, 10.0f), Vec3(6.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    scene.render();
    const auto [cx, cy] = scene.pixelOf(Vec3(0.0f, 0.0f, 4.5f));
    EXPECT_TRUE(scene.target.near(cx, cy, {0, 255, 0})) << "the near box's face";
    const auto [fx, fy] = scene.pixelOf(Vec3(2.0f, 0.0f, 7.0f));
    EXPECT_TRUE(scene.target.near(fx, fy, {255, 0, 0})) << "the far box beside it";
    EXPECT_TRUE(scene.target.near(1, 1, {0, 0, 0})) << "the background";
    EXPECT_EQ(scene.renderer->scene().drawCalls(), 1) << "one mesh and no material: one instanced call";
}

TEST(SceneRenderer, ATexturesTexelsAppearWhereTheQuadShowsThem) {
    RenderScene scene;
    test::TempFolder dir;
    write2x2(dir.path() / "tiles.png");
    scene.quad("Tiles", Vec3(0.0f, 0.0f, 3.0f), 2.0f,
               texturedMaterial(scene.engine, "tiles", dir.path() / "tiles.png"));
    scene.render();
    // Texture coordinate (0, 0) is the image's top left; the quad's texel centres sit half way
    // between its middle and its corners.
    const struct {
        Vec3 point;
        std::array<int, 3> rgb;
    } cases[] = {{{-0.5f, 0.5f, 3.0f}, {255, 0, 0}},
                 {{0.5f, 0.5f, 3.0f}, {0, 255, 0}},
                 {{-0.5f, -0.5f, 3.0f}, {0, 0, 255}},
                 {{0.5f, -0.5f, 3.0f}, {255, 255, 255}}};
    for (const auto& c : cases) {
        const auto [x, y] = scene.pixelOf(c.point);
        EXPECT_TRUE(scene.target.near(x, y, c.rgb, 24))
            << "at " << x << ", " << y << ": " << scene.target.at(x, y)[0] << " " << scene.target.at(x, y)[1]
            << " " << scene.target.at(x, y)[2];
    }
}

// A texture asset repeats where a mesh's coordinates run past 1, as a floor's model tiles it.
TEST(SceneRenderer, ATextureRepeatsWhereTheMeshsCoordinatesRunPastOne) {
    RenderScene scene;
    test::TempFolder dir;
    write2x2(dir.path() / "tiles.png");
    auto mesh = std::make_shared<MeshData>(*presetMesh(MeshPreset::Quad));
    for (Vec2& uv : mesh->uvs)
        uv *= 2.0f;
    AssetInfo info;
    info.kind = AssetKind::Mesh;
    info.name = "tiled quad";
    info.mesh = mesh;
    scene.engine.assets().add(info);
    Renderer* quad = scene.quad("Tiles", Vec3(0.0f, 0.0f, 3.0f), 2.0f,
                                texturedMaterial(scene.engine, "tiles", dir.path() / "tiles.png"));
    quad->gameObject().getComponent<MeshFilter>()->mesh =
        scene.engine.assets().get<AssetKind::Mesh>("tiled quad");
    scene.render();
    // At u = 1.25 on the top row the second copy's left column shows red; clamped, it would be the
    // first copy's right column, green.
    const auto [x, y] = scene.pixelOf(Vec3(0.25f, 0.75f, 3.0f));
    EXPECT_TRUE(scene.target.near(x, y, {255, 0, 0}, 24))
        << scene.target.at(x, y)[0] << " " << scene.target.at(x, y)[1] << " " << scene.target.at(x, y)[2];
}

TEST(SceneRenderer, AnUnreadableTextureShowsTheCheckerWithOneWarning) {
    RenderScene scene;
    test::TempFolder dir;
    dir.write("broken.png", "not a picture");
    const struct {
        const char* asset;
        std::filesystem::path file;
    } cases[] = {{"missing", dir.path() / "missing.png"}, {"broken", dir.path() / "broken.png"}};
    float x = -0.6f;
    for (const auto& c : cases) {
        scene.quad(c.asset, Vec3(x, 0.0f, 3.0f), 1.0f, texturedMaterial(scene.engine, c.asset, c.file));
        x += 1.2f;
    }
    // A file the project's open already named a problem of draws its checker without a second line.
    AssetInfo named;
    named.kind = AssetKind::Texture;
    named.name = "named";
    named.file = (dir.path() / "missing.png").string();
    named.fileProblem = "is not found";
    scene.engine.assets().add(named);
    auto namedMaterial = std::make_shared<Material>("named material", "Diffuse", std::vector<std::string>{});
    namedMaterial->setMainTexture(scene.engine.assets().get<AssetKind::Texture>("named"));
    scene.quad("named", Vec3(0.0f, 1.2f, 3.0f), 1.0f, namedMaterial);
    scene.render();
    scene.render();
    EXPECT_EQ(warningsNaming(scene.log, "Texture 'named'"), 0);
    x = -0.6f;
    for (const auto& c : cases) {
        EXPECT_EQ(warningsNaming(scene.log, std::string("Texture '") + c.asset + "'"), 1) << c.asset;
        // Magenta and dark grey squares both show on the quad.
        int magenta = 0;
        int grey = 0;
        const auto [left, top] = scene.pixelOf(Vec3(x - 0.45f, 0.45f, 3.0f));
        const auto [right, bottom] = scene.pixelOf(Vec3(x + 0.45f, -0.45f, 3.0f));
        for (int py = top; py < bottom; ++py)
            for (int px = left; px < right; ++px) {
                magenta += scene.target.near(px, py, {255, 0, 255}, 16) ? 1 : 0;
                grey += scene.target.near(px, py, {64, 64, 64}, 16) ? 1 : 0;
            }
        EXPECT_GT(magenta, 20) << c.asset;
        EXPECT_GT(grey, 20) << c.asset;
        x += 1.2f;
    }
}

// The camera 2 units above a floor, looking 30 degrees down, with a spot light where it is.
struct Flashlight : RenderScene {
    Light* light = nullptr;
    Flashlight() {
        engine.graphics().renderSettings().ambientColor = Color(0.0f, 0.0f, 0.0f, 1.0f);
        camera->transform().setPosition(Vec3(0.0f, 2.0f, 0.0f));
        camera->transform().setEulerAngles(Vec3(30.0f, 0.0f, 0.0f));
        box("Floor", Vec3(0.0f, -0.05f, 10.0f), Vec3(40.0f, 0.1f, 40.0f), colors::white);
        light = camera->gameObject().addComponent<Light>();
        light->lightType = LightType::Spot;
        light->spotAngle = 30.0f;
        light->range = 20.0f;
    }
};

TEST(SceneRenderer, TheFlashlightsConeLightsTheFloorAndNotBesideIt) {
    Flashlight scene;
    int brightest = 0;
    for (float intensity : {1.0f, 0.5f}) {
        scene.light->intensity = intensity;
        scene.render();
        const int aim = scene.target.luminance(RenderScene::kWidth / 2, RenderScene::kHeight / 2);
        EXPECT_GT(aim, 30) << "in the cone, intensity " << intensity;
        EXPECT_LT(scene.target.luminance(4, RenderScene::kHeight / 2), 8) << "beside the cone";
        EXPECT_LT(scene.target.luminance(RenderScene::kWidth - 5, RenderScene::kHeight / 2), 8)
            << "beside the cone";
        if (brightest > 0) {
            EXPECT_LT(aim, brightest * 3 / 4) << "a weaker light (a low charge) lights less";
        }
        brightest = aim;
    }
}

TEST(SceneRenderer, OnlyCollidersThatNothingDrawsShowFaintly) {
    RenderScene scene;
    // An invisible wall on the left; on the right a character whose capsule wraps a model drawn
    // by a child object (a red box here), which must not be veiled by its capsule.
    scene.object("Wall", Vec3(-1.2f, 0.0f, 5.0f))->addComponent<BoxCollider>();
    GameObject* character = scene.object("Character", Vec3(1.2f, 0.0f, 5.0f));
    character->addComponent<CapsuleCollider>();
    Renderer* model = scene.box("Model", Vec3(1.2f, 0.0f, 5.0f), Vec3(0.6f), Color(1.0f, 0.0f, 0.0f, 1.0f));
    model->transform().setParent(&character->transform());
    scene.render();
    const auto [wx, wy] = scene.pixelOf(Vec3(-1.2f, 0.0f, 4.5f));
    EXPECT_GT(scene.target.luminance(wx, wy), 60) << "the invisible wall shows faintly";
    const auto [mx, my] = scene.pixelOf(Vec3(1.2f, 0.0f, 4.7f));
    EXPECT_TRUE(scene.target.near(mx, my, {255, 0, 0})) << "the model, not veiled by its capsule";
    const auto [cx, cy] = scene.pixelOf(Vec3(1.2f, 0.8f, 4.5f));
    EXPECT_TRUE(scene.target.near(cx, cy, {0, 0, 0})) << "no capsule above the model";
}

TEST(SceneRenderer, ACameraWithATargetTextureRendersIntoIt) {
    RenderScene scene;
    // A second camera, far to the side, sees a red box above a green one and renders into a
    // texture that the main camera's quad shows.
    Camera* sideCamera = scene.sideView("side view");
    auto screen = std::make_shared<Material>("screen", "Diffuse", std::vector<std::string>{});
    screen->setTexture(Material::kMainTexture, MaterialTexture{Texture{}, sideCamera->targetTexture});
    scene.quad("Screen", Vec3(0.0f, 0.0f, 3.0f), 2.0f, screen);
    scene.render();

    const auto [tx, ty] = scene.pixelOf(Vec3(0.0f, 0.4f, 3.0f));
    const auto [bx, by] = scene.pixelOf(Vec3(0.0f, -0.4f, 3.0f));
    const auto [ex, ey] = scene.pixelOf(Vec3(0.9f, 0.0f, 3.0f));
    EXPECT_TRUE(scene.target.near(tx, ty, {255, 0, 0}, 24)) << "the top of its image on top";
    EXPECT_TRUE(scene.target.near(bx, by, {0, 255, 0}, 24));
    EXPECT_TRUE(scene.target.near(ex, ey, {0, 0, 255}, 24)) << "its clear colour at the sides";
}

} // namespace
} // namespace lantern
