#include "engine/runtime/Engine.h"

#include "engine/ads/SimulatedAdSdk.h"
#include "engine/animation/Animation.h"
#include "engine/app/Application.h"
#include "engine/app/QualitySettings.h"
#include "engine/app/Resources.h"
#include "engine/app/Screen.h"
#include "engine/assets/Assets.h"
#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Graphics.h"
#include "engine/render/Overlay.h"
#include "engine/runtime/EngineTypes.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace lantern {

// The services, in construction order: each is built after those it is handed.
struct Engine::Parts {
    Parts(Engine& engine, Log& log)
        : time(log), input(log), app(log), quality(log), simulatedAds(log), events(input, log),
          world(engine, log, scheduler, types, tags), physics(world, log, tags), navigation(world, log),
          graphics(world, log), scenes(world, log) {}

    TypeRegistry types;
    TagsAndLayers tags;
    Time time;
    Random random;
    Scheduler scheduler;
    Input input;
    UiSystem ui;
    Application app;
    Assets assets;
    Screen screen;
    QualitySettings quality;
    Resources resources;
    Audio audio;
    Overlay overlay;
    SimulatedAdSdk simulatedAds;
    std::unique_ptr<AdSdk> adSdk;                   // null: the simulated provider serves
    std::vector<std::unique_ptr<AdSdk>> retiredAds; // replaced this frame, freed at its end
    EventSystem events; // before the world: canvases leave its list as the world goes
    World world;
    PhysicsWorld physics;
    Navigation navigation;
    Graphics graphics;
    Animation animation;
    SceneManager scenes;
    double physicsTime = 0.0; // game time that physics has caught up to
};

Engine::Engine(Log& log, SettingsStore& store)
    : log_(&log), store_(&store), parts_(std::make_unique<Parts>(*this, log)) {
    Parts& p = *parts_;
    p.audio.setLog(log);
    registerEngineTypes(p.types);
    provideServices();
    // Connected first, so that the game's own listeners find the new scene's mesh baked (a scene
    // where nothing walks is baked when the mesh is first needed).
    p.scenes.sceneLoaded().addListener([&parts = p, lightingProblems = logSink(log)](Scene& scene) {
        // In edit mode colliders do not register, so there is nothing to bake, and nothing walks.
        if (parts.world.playing())
            parts.navigation.bakeLoadedScene(scene.navigation ? *scene.navigation
                                                              : parts.navigation.settings(),
                                             scene.navigation.has_value());
        parts.graphics.applySceneLighting(scene, lightingProblems);
    });
    p.scheduler.setCallHandler([this](void* owner, std::string_view operation) {
        auto* component = static_cast<Component*>(owner);
        const OperationInfo* op = component->type().operation(operation);
        if (!op || op->arg != ArgKind::None) {
            log_->warning("{} on '{}' has no operation '{}' to call later; the delayed call is dropped.",
                          component->type().name, component->gameObject().name(), operation);
            return false;
        }
        op->call(*component, OpArg{});
        return true;
    });
}

// Every service the engine's own components may ask the world for.
void Engine::provideServices() {
    Parts& p = *parts_;
    Services& services = p.world.services();
    services.provide(p.time);
    services.provide(p.input);
    services.provide(p.ui);
    services.provide(p.events);
    services.provide(p.assets);
    services.provide(p.screen);
    services.provide(p.quality);
    services.provide(p.audio);
    services.provide(p.physics);
    services.provide(p.navigation);
    services.provide(p.graphics);
    services.provide(p.animation);
}

Engine::~Engine() {
    Parts& p = *parts_;
    // Scenes go first, while every service their components may call still exists.
    for (Scene* scene : p.world.scenes())
        p.world.unloadScene(*scene);
    p.world.endOfFrame();
}

// Out of line, so that this header need not include every service.
Time& Engine::time() {
    return parts_->time;
}
Random& Engine::random() {
    return parts_->random;
}
Scheduler& Engine::scheduler() {
    return parts_->scheduler;
}
TypeRegistry& Engine::types() {
    return parts_->types;
}
TagsAndLayers& Engine::tags() {
    return parts_->tags;
}
World& Engine::world() {
    return parts_->world;
}
SceneManager& Engine::scenes() {
    return parts_->scenes;
}
Input& Engine::input() {
    return parts_->input;
}
UiSystem& Engine::ui() {
    return parts_->ui;
}
EventSystem& Engine::events() {
    return parts_->events;
}
Application& Engine::app() {
    return parts_->app;
}
Assets& Engine::assets() {
    return parts_->assets;
}
Screen& Engine::screen() {
    return parts_->screen;
}
QualitySettings& Engine::quality() {
    return parts_->quality;
}
Resources& Engine::resources() {
    return parts_->resources;
}
PhysicsWorld& Engine::physics() {
    return parts_->physics;
}
Navigation& Engine::navigation() {
    return parts_->navigation;
}
Audio& Engine::audio() {
    return parts_->audio;
}
Overlay& Engine::overlay() {
    return parts_->overlay;
}
Graphics& Engine::graphics() {
    return parts_->graphics;
}
Animation& Engine::animation() {
    return parts_->animation;
}
SimulatedAdSdk& Engine::simulatedAds() {
    return parts_->simulatedAds;
}

void Engine::frame(double realSeconds) {
    Parts& p = *parts_;
    if (!p.world.playing()) {
        editFrame();
        return;
    }
    enterPhase(FramePhase::Input);
    p.time.beginFrame(realSeconds);
    log_->setStamp(p.time.frameCount(), p.time.gameTime());
    p.scheduler.setClock(p.time.gameTime(), p.time.frameCount());
    p.audio.beginFrame(p.time.realTime(), p.time.frameCount(), p.time.gameTime());
    if (frameStart_)
        std::exchange(frameStart_, nullptr)();
    p.input.beginFrame(p.time.realDeltaTime());
    p.overlay.beginFrame();

    p.world.runFirstFrames();
    p.events.update();
    enterPhase(FramePhase::Physics);
    runPhysicsSteps();
    enterPhase(FramePhase::Ticks);
    p.world.runFrame(p.time.deltaTime());
    p.navigation.update(p.time.deltaTime());
    p.animation.update(p.time.deltaTime());
    enterPhase(FramePhase::Routines);
    p.scheduler.runDue();
    ads().update();
    p.world.runAfterFrame(p.time.deltaTime());
    enterPhase(FramePhase::Rendering);
    p.graphics.setFrame(p.time.frameCount());
    p.graphics.renderFrame();
    p.world.runOverlay();

    enterPhase(FramePhase::EndOfFrame);
    p.world.endOfFrame();
    if (p.scenes.loadPending())
        p.navigation.clear(); // the mesh belongs to the scene being left
    p.scenes.applyPending();
    p.world.endOfFrame(); // frees what the scene change destroyed
    p.retiredAds.clear();
    enterPhase(FramePhase::Done);
}

// Time stands still and nothing simulates; edit-mode types tick with a frame time of 0 and the
// cameras render, so a scene can be looked at as it is set up.
void Engine::editFrame() {
    Parts& p = *parts_;
    p.time.beginFrame(0.0); // frames are counted; game and real time stay where they are
    log_->setStamp(p.time.frameCount(), p.time.gameTime());
    p.overlay.beginFrame();
    p.world.runFirstFrames();
    p.world.runFrame(0.0f);
    p.world.runAfterFrame(0.0f);
    p.graphics.setFrame(p.time.frameCount());
    p.graphics.renderFrame();
    p.world.endOfFrame();
    p.scenes.applyPending();
    p.world.endOfFrame();
}

void Engine::setPlaying(bool playing) {
    parts_->world.setPlaying(playing);
}
bool Engine::playing() const {
    return parts_->world.playing();
}

AdSdk& Engine::ads() {
    return parts_->adSdk ? *parts_->adSdk : parts_->simulatedAds;
}

void Engine::setAdSdk(std::unique_ptr<AdSdk> sdk) {
    Parts& p = *parts_;
    if (p.adSdk)
        p.retiredAds.push_back(std::move(p.adSdk));
    p.adSdk = std::move(sdk);
}

const Value& Engine::projectSetting(std::string_view name) const {
    static const Value absent;
    const Value* value = projectSettings_.find(name);
    return value ? *value : absent;
}

void Engine::runPhysicsSteps() {
    Parts& p = *parts_;
    const float step = p.time.fixedDeltaTime();
    // At most one capped frame's worth of steps: with a large time scale the simulation falls
    // behind game time rather than letting one frame's work grow without bound.
    const int maxSteps = std::max(1, static_cast<int>(std::ceil(p.time.maximumDeltaTime() / step)));
    int steps = 0;
    while (p.physicsTime + step <= p.time.gameTime() + 1e-9) {
        if (steps++ == maxSteps) {
            p.physicsTime = p.time.gameTime();
            break;
        }
        p.physicsTime += step;
        p.world.runPhysicsStep(step);
        p.physics.step(step);
    }
}

} // namespace lantern
