// The render pass and the frame view.
//
// render_pass: N live renderers seen by one camera, one in ten with a behaviour that overrides
// onWillRenderObject and one in eight on a layer the camera does not draw. Graphics::renderFrame
// (the pass alone, without the rest of Engine::frame) against a hand-written loop over the same
// renderers that checks the culling mask and calls the same callbacks through a Component*.
//
// render_mirror: the same scene with one PlanarRealtimeReflection floor, whose hidden camera
// renders the scene again inside the pass; against the pass without the floor run twice, so the
// ratio is what the mirror costs beyond its one extra render.
//
// frame_view: FrameView::draw of one frame of the demo's "Scene 1" at 1280 x 720 into a software
// renderer on a surface (no display needed), against SDL_RenderClear and a replay of the very
// SDL_RenderGeometry calls the view made for that frame, with their vertices precomputed. The
// view's calls are recorded through the linker (--wrap=SDL_RenderGeometry, see CMakeLists.txt),
// since the triangles it builds are its own business.

#include "bench/BenchSupport.h"
#include "engine/app/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "game/events/PlanarRealtimeReflection.h"
#include "player/Session.h"
#include "player/view/FrameView.h"

#include <SDL.h>

#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

// The real SDL_RenderGeometry, and the recording stand-in the linker puts in its place.
extern "C" int __real_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture,
                                         const SDL_Vertex* vertices, int numVertices, const int* indices,
                                         int numIndices);
extern "C" int __wrap_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture,
                                         const SDL_Vertex* vertices, int numVertices, const int* indices,
                                         int numIndices);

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

// frame_view

constexpr int kWidth = 1280; // pixels
constexpr int kHeight = 720;

// One SDL_RenderGeometry call as the view made it.
struct GeometryCall {
    SDL_BlendMode blend = SDL_BLENDMODE_NONE;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
};

// While set, the view's untextured geometry calls are copied here; textured ones only counted.
struct GeometryRecord {
    std::vector<GeometryCall> calls;
    int textured = 0;
};
GeometryRecord* recording = nullptr;

std::size_t triangleCount(const std::vector<GeometryCall>& calls) {
    std::size_t triangles = 0;
    for (const GeometryCall& call : calls)
        triangles += (call.indices.empty() ? call.vertices.size() : call.indices.size()) / 3;
    return triangles;
}

// The demo's "Scene 1" after two frames, a software renderer on a 1280 x 720 surface, and what
// one FrameView::draw of it sends to SDL_RenderGeometry.
struct DemoFrame {
    std::unique_ptr<Session> session;
    SDL_Surface* surface = nullptr; // kept for the whole run, as every fixture here
    SDL_Renderer* renderer = nullptr;
    std::unique_ptr<FrameView> view;
    GeometryRecord geometry;
    std::string error; // why the frame cannot be drawn, "" when it can

    DemoFrame() {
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
        surface = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_ABGR8888);
        renderer = surface ? SDL_CreateSoftwareRenderer(surface) : nullptr;
        if (!renderer) {
            error = std::string("cannot draw offscreen: ") + SDL_GetError();
            return;
        }
        view = std::make_unique<FrameView>(renderer, std::filesystem::path());
        recording = &geometry;
        view->draw(engine, kWidth, kHeight);
        recording = nullptr;
        SDL_RenderFlush(renderer);
    }
};

DemoFrame& demoFrame() {
    return kept<DemoFrame>(0, [] { return std::make_unique<DemoFrame>(); });
}

void countGeometry(benchmark::State& state, const DemoFrame& frame) {
    state.counters["triangles"] = static_cast<double>(triangleCount(frame.geometry.calls));
    state.counters["geometry_calls"] = static_cast<double>(frame.geometry.calls.size());
    state.counters["textured_calls"] = frame.geometry.textured;
}

void viewDraw(benchmark::State& state) {
    DemoFrame& frame = demoFrame();
    if (!frame.error.empty()) {
        state.SkipWithError(frame.error.c_str());
        return;
    }
    Engine& engine = frame.session->engine();
    for (auto _ : state) {
        frame.view->draw(engine, kWidth, kHeight);
        SDL_RenderFlush(frame.renderer);
        benchmark::ClobberMemory();
    }
    countGeometry(state, frame);
}

void rawDraw(benchmark::State& state) {
    DemoFrame& frame = demoFrame();
    if (!frame.error.empty()) {
        state.SkipWithError(frame.error.c_str());
        return;
    }
    for (auto _ : state) {
        SDL_SetRenderDrawBlendMode(frame.renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(frame.renderer, 0, 0, 0, 255);
        SDL_RenderClear(frame.renderer);
        for (const GeometryCall& call : frame.geometry.calls) {
            SDL_SetRenderDrawBlendMode(frame.renderer, call.blend);
            __real_SDL_RenderGeometry(
                frame.renderer, nullptr, call.vertices.data(), static_cast<int>(call.vertices.size()),
                call.indices.empty() ? nullptr : call.indices.data(), static_cast<int>(call.indices.size()));
        }
        SDL_RenderFlush(frame.renderer);
        benchmark::ClobberMemory();
    }
    countGeometry(state, frame);
}

BENCHMARK(enginePass)->Name("render_pass/engine")->Apply(renderSizes);
BENCHMARK(handLoop)->Name("render_pass/loop")->Apply(renderSizes);
BENCHMARK(engineMirror)->Name("render_mirror/engine")->Apply(renderSizes);
BENCHMARK(passTwice)->Name("render_mirror/twice")->Apply(renderSizes);
BENCHMARK(viewDraw)->Name("frame_view/view")->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(rawDraw)->Name("frame_view/raw")->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace
} // namespace lantern::bench

extern "C" int __wrap_SDL_RenderGeometry(SDL_Renderer* renderer, SDL_Texture* texture,
                                         const SDL_Vertex* vertices, int numVertices, const int* indices,
                                         int numIndices) {
    using lantern::bench::recording;
    if (recording && vertices && numVertices > 0) {
        if (texture) {
            ++recording->textured; // its texture may not outlive the frame: not replayed
        } else {
            lantern::bench::GeometryCall call;
            SDL_GetRenderDrawBlendMode(renderer, &call.blend);
            call.vertices.assign(vertices, vertices + numVertices);
            if (indices && numIndices > 0)
                call.indices.assign(indices, indices + numIndices);
            recording->calls.push_back(std::move(call));
        }
    }
    return __real_SDL_RenderGeometry(renderer, texture, vertices, numVertices, indices, numIndices);
}

BENCHMARK_MAIN();
