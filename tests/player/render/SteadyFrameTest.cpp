#include "engine/render/Light.h"
#include "tests/player/render/RenderScene.h"
#include "tests/support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

using test::RenderScene;

// Everything a frame may hold: boxes sharing a material and boxes with their own, a see-through
// box, a quad showing another camera's render texture, a sun, a point light and a spot light.
TEST(SteadyFrame, DrawingTheSameSceneAgainAllocatesNothing) {
    RenderScene scene;
    auto shared = std::make_shared<Material>("Shared", "Diffuse", std::vector<std::string>{});
    for (int i = 0; i < 40; ++i) {
        Renderer* r =
            scene.box("Box " + std::to_string(i),
                      Vec3(static_cast<float>(i % 8) - 4.0f, static_cast<float>(i / 8) - 2.0f, 12.0f),
                      Vec3(0.8f), Color(0.5f, 0.6f, 0.7f, 1.0f));
        r->sharedMaterials = {i % 2 == 0 ? shared
                                         : std::make_shared<Material>("Own " + std::to_string(i), "Diffuse",
                                                                      std::vector<std::string>{})};
    }
    scene.box("Glass", Vec3(0.0f, 0.0f, 6.0f), Vec3(1.0f), Color(0.2f, 0.4f, 1.0f, 0.5f));
    Camera* sideCamera = scene.sideView("side view");
    auto screen = std::make_shared<Material>("screen", "Diffuse", std::vector<std::string>{});
    screen->setTexture(Material::kMainTexture, MaterialTexture{Texture{}, sideCamera->targetTexture});
    scene.quad("Screen", Vec3(2.0f, 0.0f, 4.0f), 1.0f, screen);
    const struct {
        LightType type;
        Vec3 position;
    } lights[] = {{LightType::Directional, Vec3(0.0f)},
                  {LightType::Point, Vec3(0.0f, 2.0f, 8.0f)},
                  {LightType::Spot, Vec3(0.0f, 0.0f, 0.0f)}};
    for (const auto& l : lights)
        scene.object("Light", l.position)->addComponent<Light>()->lightType = l.type;

    for (int i = 0; i < 3; ++i)
        scene.render(); // lists grow, meshes and targets are made
    int drawCalls = 0;
    for (int i = 0; i < 3; ++i) {
        scene.run(1);
        test::AllocationCounter counter;
        scene.renderer->draw(scene.target.id(), RenderScene::kWidth, RenderScene::kHeight);
        EXPECT_EQ(counter.count(), 0u) << "frame " << i;
        drawCalls = scene.renderer->scene().drawCalls();
    }
    // The shared material's 20 boxes in one call, each own material's box in one, the side view's
    // two boxes (no material) in one, the glass and the screen: 1 + 20 + 1 + 1 + 1.
    EXPECT_EQ(drawCalls, 24);
}

} // namespace
} // namespace lantern
