#pragma once

#include "engine/app/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "player/render/FrameRenderer.h"
#include "tests/player/render/OffscreenTarget.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace lantern::test {

// A scene built in code, drawn by the real renderer into a small offscreen target: a camera at
// the origin looking along +Z that clears to black, and full white ambient light unless a test
// sets another, so that surfaces show their own colour.
struct RenderScene : TestEngine {
    static constexpr int kWidth = 96;
    static constexpr int kHeight = 64;

    OffscreenTarget target{kWidth, kHeight};
    std::unique_ptr<FrameRenderer> renderer;
    Camera* camera = nullptr;

    RenderScene() {
        engine.screen().setSize(kWidth, kHeight);
        engine.graphics().renderSettings().ambientColor = Color(1.0f);
        GameObject* o = world().createObject("Main Camera");
        camera = o->addComponent<Camera>();
        camera->clearFlags = CameraClearFlags::SolidColor;
        camera->backgroundColor = colors::black;
        std::string error;
        if (target.ready())
            renderer = FrameRenderer::create(engine, error);
        EXPECT_TRUE(renderer) << error;
    }
    ~RenderScene() { renderer.reset(); } // before the target's context goes

    GameObject* object(const std::string& name, const Vec3& position, const Vec3& scale = Vec3(1.0f)) {
        GameObject* o = world().createObject(name);
        o->transform().setPosition(position);
        o->transform().setLocalScale(scale);
        return o;
    }
    Renderer* box(const std::string& name, const Vec3& position, const Vec3& scale, const Color& color) {
        auto* r = object(name, position, scale)->addComponent<Renderer>();
        r->color = color;
        return r;
    }
    // A 1 x 1 quad facing the camera (its -Z side), with a material.
    Renderer* quad(const std::string& name, const Vec3& position, float size, MaterialPtr material) {
        GameObject* o = object(name, position, Vec3(size));
        o->addComponent<MeshFilter>()->mesh = MeshPreset::Quad;
        auto* r = o->addComponent<Renderer>();
        r->sharedMaterials = {std::move(material)};
        return r;
    }
    // A second camera far to the side (x = 100) that sees a red box above a green one on blue and
    // renders them into a 32 x 32 texture, before the main camera.
    Camera* sideView(const std::string& textureName) {
        auto* side = object("Side Camera", Vec3(100.0f, 0.0f, 0.0f))->addComponent<Camera>();
        side->clearFlags = CameraClearFlags::SolidColor;
        side->backgroundColor = Color(0.0f, 0.0f, 1.0f, 1.0f);
        side->depth = -1.0f;
        side->targetTexture = engine.graphics().createRenderTexture(32, 32, 16, textureName);
        box("Top", Vec3(100.0f, 1.0f, 6.0f), Vec3(2.0f, 1.5f, 1.0f), Color(1.0f, 0.0f, 0.0f, 1.0f));
        box("Bottom", Vec3(100.0f, -1.0f, 6.0f), Vec3(2.0f, 1.5f, 1.0f), Color(0.0f, 1.0f, 0.0f, 1.0f));
        return side;
    }
    // Runs one frame and draws it.
    void render() {
        run(1);
        if (!renderer)
            return;
        renderer->draw(target.id(), kWidth, kHeight);
        target.read();
    }
    // The pixel where a world point shows.
    std::pair<int, int> pixelOf(const Vec3& world) const {
        const Vec3 v = camera->worldToViewportPoint(world);
        return {static_cast<int>(v.x * kWidth), static_cast<int>((1.0f - v.y) * kHeight)};
    }
};

} // namespace lantern::test
