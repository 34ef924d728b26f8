// The OpenGL ES 3 renderer's CPU cost (offscreen, on a surfaceless context).
//
// renderer_cost: N cubes in front of one camera with one directional light, each with a material
// of its own (so nothing can be instanced), drawn into a 64 x 64 framebuffer so that the GPU's
// share stays small: FrameRenderer::draw, then glFinish, against a hand-written GL loop drawing the
// same cubes with the same program and state (the matrices of each from its transform, its colour,
// one glDrawElements each), then glFinish.
//
// renderer_instancing: 1,000 cubes sharing one material: the renderer's one instanced call against
// the same loop's 1,000 calls.
//
// frame_gl: FrameRenderer::draw of the demo's "Scene 1" at 1280 x 720, then glFinish (the CPU's
// part and llvmpipe's drawing), against glClear and glFinish of the same target.

#include "bench/BenchSupport.h"
#include "engine/app/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "player/Session.h"
#include "player/render/FrameRenderer.h"
#include "player/render/SceneLights.h"
#include "player/render/SceneShaders.h"
#include "player/render/gl/EglContext.h"
#include "player/render/gl/GlBuffer.h"
#include "player/render/gl/GlFramebuffer.h"
#include "player/render/gl/GlVertexArray.h"

#include <glm/gtc/matrix_inverse.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <random>
#include <sstream>

namespace lantern::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kSmall = 64; // pixels, each way
// A quad (4 vertices): llvmpipe shades vertices on the CPU in the draw call itself, so a mesh of
// few vertices keeps that share, which no GPU would put on the CPU, from hiding the renderer's.
constexpr MeshPreset kMesh = MeshPreset::Quad;

// The one context of the run, current from the first fixture on.
EglContext* context(std::string& error) {
    static std::unique_ptr<EglContext> made = EglContext::create(error);
    return made.get();
}

// The hand-written side: the renderer's lit program, the cube in a vertex array of its own whose
// per-instance attributes stay constant values set before each draw.
struct HandLoop {
    std::unique_ptr<SceneShaders> shaders;
    GlVertexArray vertexArray;
    GlBuffer vertices;
    GlBuffer indices;
    GpuTexture white;
    GLsizei indexCount = 0;

    explicit HandLoop(std::string& error) : shaders(SceneShaders::create(error)) {
        const MeshData& cube = *presetMesh(kMesh);
        std::vector<float> interleaved;
        for (std::size_t i = 0; i < cube.positions.size(); ++i) {
            const Vec3& p = cube.positions[i];
            const Vec3& n = cube.normals[i];
            interleaved.insert(interleaved.end(),
                               {p.x, p.y, p.z, n.x, n.y, n.z, cube.uvs[i].x, cube.uvs[i].y});
        }
        vertexArray = GlVertexArray::make();
        vertexArray.bind();
        vertices = GlBuffer::make();
        vertices.upload(GL_ARRAY_BUFFER, interleaved.data(), interleaved.size() * sizeof(float),
                        GL_STATIC_DRAW);
        const GLsizei stride = 8 * sizeof(float);
        for (GLuint a = 0; a < 3; ++a) {
            glEnableVertexAttribArray(a);
            glVertexAttribPointer(a, a == 2 ? 2 : 3, GL_FLOAT, GL_FALSE, stride,
                                  reinterpret_cast<const void*>(sizeof(float) * 3 * a));
        }
        indices = GlBuffer::make();
        indices.upload(GL_ELEMENT_ARRAY_BUFFER, cube.indices.data(),
                       cube.indices.size() * sizeof(std::uint32_t), GL_STATIC_DRAW);
        indexCount = static_cast<GLsizei>(cube.indices.size());
        glBindVertexArray(0);
        const std::uint8_t texel[4] = {255, 255, 255, 255};
        white = GpuTexture::fromPixels(1, 1, texel, false);
    }

    void draw(Engine& engine, const Camera& camera, const std::vector<Renderer*>& renderers,
              SceneLights& lights, const GlFramebuffer& target) {
        target.bind();
        glViewport(0, 0, target.width(), target.height());
        glDepthMask(GL_TRUE);
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_CULL_FACE);
        glFrontFace(GL_CW);
        glDisable(GL_BLEND);
        // Untextured quads: the renderer draws them with its program for plain colours.
        lights.gather(engine, camera.transform().position());
        const LightCounts counts = lights.counts((1u << lights.count()) - 1);
        std::string error;
        const LitProgram& program =
            *shaders->lit({SurfaceKind::Plain, counts.directional, counts.local, lights.fog()}, error);
        const LitUniforms& u = program.uniforms;
        program.program.use();
        const Mat4 viewProjection = camera.projectionMatrix() * camera.worldToCameraMatrix();
        glUniformMatrix4fv(u.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        lights.applyScene(u, camera.transform().position());
        lights.applyLights(u, (1u << lights.count()) - 1);
        glUniform1f(u.flipV, 0.0f);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, white.id());
        vertexArray.bind();
        for (const Renderer* renderer : renderers) {
            if (!renderer->live() || !(camera.cullingMask & (1u << renderer->gameObject().layer())))
                continue;
            const Mat4 model = renderer->transform().localToWorld();
            const glm::mat3 normals = glm::inverseTranspose(glm::mat3(model));
            const Color color = renderer->color * renderer->sharedMaterials.front()->color;
            for (GLuint c = 0; c < 4; ++c)
                glVertexAttrib4fv(attributes::kModel + c, glm::value_ptr(model[static_cast<int>(c)]));
            for (GLuint c = 0; c < 3; ++c)
                glVertexAttrib3fv(attributes::kNormalMatrix + c,
                                  glm::value_ptr(normals[static_cast<int>(c)]));
            glVertexAttrib4fv(attributes::kColor, glm::value_ptr(color));
            glDrawElements(GL_TRIANGLES, indexCount, GL_UNSIGNED_INT, nullptr);
        }
        glBindVertexArray(0);
        glFinish();
    }
};

// N cubes in a 40 m square ahead of the camera; `shared`: one material for all.
struct CubeScene {
    std::string error;
    BenchEngine bench;
    Camera* camera = nullptr;
    std::vector<Renderer*> renderers;
    std::unique_ptr<FrameRenderer> renderer;
    std::unique_ptr<HandLoop> loop;
    std::optional<GlFramebuffer> target;
    SceneLights lights;

    CubeScene(int n, bool shared) {
        if (!context(error))
            return;
        World& world = bench.world();
        bench.engine.screen().setSize(kSmall, kSmall);
        GameObject* eye = world.createObject("Main Camera");
        camera = eye->addComponent<Camera>();
        eye->transform().setPosition(Vec3(0.0f, 20.0f, -30.0f));
        eye->transform().setEulerAngles(Vec3(30.0f, 0.0f, 0.0f));
        GameObject* sun = world.createObject("Sun");
        sun->addComponent<Light>()->lightType = LightType::Directional;
        sun->transform().setEulerAngles(Vec3(50.0f, 30.0f, 0.0f));
        std::mt19937 rng(7);
        std::uniform_real_distribution<float> place(-20.0f, 20.0f);
        auto one = std::make_shared<Material>("Shared", "Diffuse", std::vector<std::string>{});
        for (int i = 0; i < n; ++i) {
            GameObject* object = world.createObject("Cube " + std::to_string(i));
            object->transform().setPosition(Vec3(place(rng), 0.5f, place(rng)));
            object->addComponent<MeshFilter>()->mesh = kMesh;
            auto* r = object->addComponent<Renderer>();
            r->color = Color(0.2f + 0.8f * static_cast<float>(i % 5) / 4.0f, 0.5f, 0.7f, 1.0f);
            r->sharedMaterials = {shared ? one
                                         : std::make_shared<Material>("Own " + std::to_string(i), "Diffuse",
                                                                      std::vector<std::string>{})};
            renderers.push_back(r);
        }
        bench.engine.frame(kDt);
        target = GlFramebuffer::make(kSmall, kSmall, 24, error);
        renderer = FrameRenderer::create(bench.engine, error);
        loop = std::make_unique<HandLoop>(error);
        if (!target || !renderer || !loop->shaders)
            return;
        error.clear();
    }
};

CubeScene& cubeScene(int n, bool shared) {
    return kept<CubeScene>(n * 2 + (shared ? 1 : 0),
                           [n, shared] { return std::make_unique<CubeScene>(n, shared); });
}

void rendererSide(benchmark::State& state, bool shared) {
    CubeScene& scene = cubeScene(static_cast<int>(state.range(0)), shared);
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    for (auto _ : state) {
        scene.renderer->draw(scene.target->id(), kSmall, kSmall);
        glFinish();
    }
    state.counters["draw_calls"] = scene.renderer->scene().drawCalls();
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void loopSide(benchmark::State& state, bool shared) {
    CubeScene& scene = cubeScene(static_cast<int>(state.range(0)), shared);
    if (!scene.error.empty()) {
        state.SkipWithError(scene.error.c_str());
        return;
    }
    for (auto _ : state)
        scene.loop->draw(scene.bench.engine, *scene.camera, scene.renderers, scene.lights, *scene.target);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void costSizes(benchmark::internal::Benchmark* b) {
    for (int n = 100; n <= 10000; n *= 10)
        b->Arg(n);
}

// The demo's "Scene 1" after two frames at 1280 x 720.
struct DemoFrame {
    static constexpr int kWidth = 1280;
    static constexpr int kHeight = 720;
    std::string error;
    std::unique_ptr<Session> session;
    std::optional<GlFramebuffer> target;
    std::unique_ptr<FrameRenderer> renderer;

    DemoFrame() {
        if (!context(error))
            return;
        SessionOptions options;
        options.project = std::filesystem::path(LANTERN_SOURCE_DIR) / "demo";
        options.store = std::filesystem::path(":memory:");
        std::ostringstream err;
        session = Session::open(options, err);
        if (!session || !session->start()) {
            error = "cannot open the demo: " + err.str();
            return;
        }
        session->log().setCapacity(256);
        Engine& engine = session->engine();
        const auto scene = engine.scenes().buildIndexOf("Scene 1");
        if (!scene || !engine.scenes().loadNow(*scene)) {
            error = "cannot load Scene 1";
            return;
        }
        engine.screen().setSize(kWidth, kHeight);
        engine.frame(kDt); // first frames
        engine.frame(kDt); // the UI laid out for the new screen size
        target = GlFramebuffer::make(kWidth, kHeight, 24, error);
        renderer = target ? FrameRenderer::create(engine, error) : nullptr;
        if (renderer)
            error.clear();
    }
};

DemoFrame& demoFrame() {
    return kept<DemoFrame>(0, [] { return std::make_unique<DemoFrame>(); });
}

void frameDraw(benchmark::State& state) {
    DemoFrame& frame = demoFrame();
    if (!frame.error.empty()) {
        state.SkipWithError(frame.error.c_str());
        return;
    }
    for (auto _ : state) {
        frame.renderer->draw(frame.target->id(), DemoFrame::kWidth, DemoFrame::kHeight);
        glFinish();
    }
}

void frameClear(benchmark::State& state) {
    DemoFrame& frame = demoFrame();
    if (!frame.error.empty()) {
        state.SkipWithError(frame.error.c_str());
        return;
    }
    for (auto _ : state) {
        frame.target->bind();
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glFinish();
    }
}

BENCHMARK_CAPTURE(rendererSide, own, false)->Name("renderer_cost/renderer")->Apply(costSizes);
BENCHMARK_CAPTURE(loopSide, own, false)->Name("renderer_cost/loop")->Apply(costSizes);
BENCHMARK_CAPTURE(rendererSide, shared, true)->Name("renderer_instancing/renderer")->Arg(1000);
BENCHMARK_CAPTURE(loopSide, shared, true)->Name("renderer_instancing/loop")->Arg(1000);
BENCHMARK(frameDraw)->Name("frame_gl/renderer")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(frameClear)->Name("frame_gl/clear")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
