#include "engine/render/Overlay.h"
#include "tests/player/render/RenderScene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace lantern {
namespace {

using test::RenderScene;

struct Still : RenderScene {
    Renderer* boxShown = box("Box", Vec3(0.0f, 0.0f, 5.0f), Vec3(1.0f), Color(0.0f, 1.0f, 0.0f, 1.0f));

    // Runs a frame, lets `during` change it after the game's frame, and draws it if it changed.
    bool next(const std::function<void()>& during = {}) {
        run(1);
        if (during)
            during();
        return renderer->drawIfChanged(target.id(), kWidth, kHeight);
    }
};

TEST(FrameRenderer, AFrameThatLooksAsTheLastIsNotDrawnAgain) {
    Still scene;
    ASSERT_TRUE(scene.renderer);
    EXPECT_TRUE(scene.next()) << "the first frame";
    EXPECT_FALSE(scene.next()) << "nothing moved";
    // Painted over: a frame drawn again would show the box.
    scene.target.bind();
    glClearColor(1.0f, 0.0f, 0.0f, 1.0f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_FALSE(scene.next());
    scene.target.read();
    const auto [x, y] = scene.pixelOf(Vec3(0.0f, 0.0f, 4.5f));
    EXPECT_TRUE(scene.target.near(x, y, {255, 0, 0})) << "the target keeps its pixels";
    // A frame drawn in full is forgotten: the next one is drawn whatever it shows.
    scene.run(1);
    scene.renderer->draw(scene.target.id(), RenderScene::kWidth, RenderScene::kHeight);
    EXPECT_TRUE(scene.next());
}

TEST(FrameRenderer, AFrameIsDrawnWhenAnythingItShowsChanged) {
    Still scene;
    ASSERT_TRUE(scene.renderer);
    Engine& engine = scene.engine;
    const auto label = [&] { engine.overlay().drawLabel(Rect{4.0f, 4.0f, 60.0f, 20.0f}, "Paused"); };
    const std::vector<std::pair<std::string, std::function<void()>>> changes{
        {"the box moved", [&] { scene.boxShown->transform().setPosition(Vec3(1.0f, 0.0f, 5.0f)); }},
        {"its colour", [&] { scene.boxShown->color = Color(1.0f, 0.0f, 0.0f, 1.0f); }},
        {"the ambient light", [&] { engine.graphics().renderSettings().ambientColor = Color(0.5f); }},
        {"the camera turned", [&] { scene.camera->transform().setRotation(Quat(Vec3(0.0f, 0.1f, 0.0f))); }},
        {"the background", [&] { scene.camera->backgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f); }},
    };
    EXPECT_TRUE(scene.next());
    for (const auto& [what, change] : changes) {
        change();
        EXPECT_TRUE(scene.next()) << what;
        EXPECT_FALSE(scene.next()) << what << ", then nothing";
    }
    // The overlay is drawn anew each frame: the same label each frame is the same picture.
    EXPECT_TRUE(scene.next(label)) << "a label shown";
    EXPECT_FALSE(scene.next(label)) << "the same label again";
    EXPECT_TRUE(scene.next()) << "the label gone";
}

} // namespace
} // namespace lantern
