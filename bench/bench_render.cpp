// The render pass (the drawing itself is measured in bench_renderer.cpp).
//
// render_pass: N live renderers seen by one camera, one in ten with a behaviour that overrides
// onWillRenderObject and one in eight on a layer the camera does not draw. Graphics::renderFrame
// (the pass alone, without the rest of Engine::frame) against a hand-written loop over the same
// renderers that checks the culling mask and calls the same callbacks through a Component*.
//
// render_mirror: the same scene with one PlanarRealtimeReflection floor, whose hidden camera
// renders the scene again inside the pass; against the pass without the floor run twice, so the
// ratio is what the mirror costs beyond its one extra render.

#include "bench/BenchSupport.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "game/events/PlanarRealtimeReflection.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace lantern::bench {
namespace {

constexpr float kDt = 1.0f / 60.0f;
constexpr int kHiddenLayer = 3;    // outside the camera's culling mask
constexpr int kHiddenEvery = 8;    // one renderer in 8 is on it
constexpr int kReceiverEvery = 10; // one renderer in 10 has a render callback
constexpr std::uint32_t kCameraMask = ~(1u << kHiddenLayer);

// A behaviour that prepares for being drawn: here it only notes that it was seen.
class SeenCounter : public Component {
public:
    std::uint64_t seen = 0;
    void onWillRenderObject() override { ++seen; }
};

// N crates in a 200 m square in front of one camera; with `mirror`, a reflective floor too.
struct RenderScene {
    BenchEngine bench;
    std::vector<Renderer*> renderers;
    std::vector<Component*> receivers; // per renderer: its SeenCounter, or null
    std::uint32_t cullingMask = kCameraMask;

    RenderScene(int n, bool mirror) {
        World& world = bench.world();
        GameObject* eye = world.createObject("Main Camera");
        eye->addComponent<Camera>()->cullingMask = kCameraMask;
        eye->transform().setPosition(Vec3(0.0f, 5.0f, -120.0f));

        std::mt19937 rng(11);
        std::uniform_real_distribution<float> place(-100.0f, 100.0f);
        renderers.reserve(static_cast<std::size_t>(n));
        receivers.reserve(static_cast<std::size_t>(n));
        for (int i = 0; i < n; ++i) {
            GameObject* object = world.createObject("Crate " + std::to_string(i));
            object->transform().setPosition(Vec3(place(rng), 0.5f, place(rng)));
            if (i % kHiddenEvery == kHiddenEvery - 1)
                object->setLayer(kHiddenLayer);
            renderers.push_back(object->addComponent<Renderer>());
            receivers.push_back(i % kReceiverEvery == 0 ? object->addComponent<SeenCounter>() : nullptr);
        }
        if (mirror)
            addMirror(world);
        bench.engine.frame(kDt); // first frames
    }

    void addMirror(World& world) {
        GameObject* floor = world.createObject("Mirror Floor");
        floor->transform().setLocalScale(Vec3(200.0f, 1.0f, 200.0f));
        auto* renderer = floor->addComponent<Renderer>();
        renderer->sharedMaterials.push_back(std::make_shared<Material>(
            "Mirror", "FX/MirrorReflection", std::vector<std::string>{"_MainTex", "_ReflectionTex"}));
        auto* reflection = floor->addComponent<PlanarRealtimeReflection>();
        // The same layers as the camera, so the nested render walks what the outer one does.
        reflection->m_ReflectLayers = kCameraMask;
        reflection->m_TextureResolution = 512;
    }
};

RenderScene& renderScene(benchmark::State& state, bool mirror) {
    const int n = static_cast<int>(state.range(0));
    return kept<RenderScene>(n * 2 + (mirror ? 1 : 0),
                             [n, mirror] { return std::make_unique<RenderScene>(n, mirror); });
}

void renderSizes(benchmark::internal::Benchmark* b) {
    for (int n = 100; n <= 10000; n *= 10)
        b->Arg(n);
}

void enginePass(benchmark::State& state) {
    Graphics& graphics = renderScene(state, false).bench.engine.graphics();
    for (auto _ : state) {
        graphics.renderFrame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

int loopPass(const RenderScene& scene) {
    int visited = 0;
    for (std::size_t i = 0; i < scene.renderers.size(); ++i) {
        const int layer = scene.renderers[i]->gameObject().layer();
        if (!(scene.cullingMask & (1u << layer)))
            continue;
        ++visited;
        if (Component* receiver = scene.receivers[i])
            receiver->onWillRenderObject();
    }
    return visited;
}

void handLoop(benchmark::State& state) {
    const RenderScene& scene = renderScene(state, false);
    for (auto _ : state) {
        benchmark::DoNotOptimize(loopPass(scene));
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void engineMirror(benchmark::State& state) {
    RenderScene& scene = renderScene(state, true);
    Graphics& graphics = scene.bench.engine.graphics();
    const std::size_t before = graphics.renderCount();
    for (auto _ : state) {
        graphics.renderFrame();
        benchmark::ClobberMemory();
    }
    // Two renders a pass (the camera's and the mirror's) show the mirror really rendered.
    state.counters["renders_per_pass"] =
        static_cast<double>(graphics.renderCount() - before) / static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

void passTwice(benchmark::State& state) {
    Graphics& graphics = renderScene(state, false).bench.engine.graphics();
    for (auto _ : state) {
        graphics.renderFrame();
        graphics.renderFrame();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

BENCHMARK(enginePass)->Name("render_pass/engine")->Apply(renderSizes);
BENCHMARK(handLoop)->Name("render_pass/loop")->Apply(renderSizes);
BENCHMARK(engineMirror)->Name("render_mirror/engine")->Apply(renderSizes);
BENCHMARK(passTwice)->Name("render_mirror/twice")->Apply(renderSizes);

} // namespace
} // namespace lantern::bench

BENCHMARK_MAIN();
