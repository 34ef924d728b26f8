#include "engine/core/Engine.h"

#include "engine/core/Log.h"
#include "engine/scene/EngineTypes.h"

#include <algorithm>
#include <cmath>

namespace lantern {

Engine::Engine(Log& log, SettingsStore& store)
    : log_(&log), store_(&store), time_(log), input_(log), app_(log), quality_(log), events_(input_, log),
      world_(*this, log, scheduler_, types_, tags_), physics_(world_, log, tags_), navigation_(world_, log),
      scenes_(world_, log) {
    audio_.setLog(log);
    registerEngineTypes(types_);
    // Connected first, so that the game's own listeners find the new scene's mesh baked.
    scenes_.sceneLoaded().addListener([this](Scene& scene) {
        // In edit mode colliders do not register, so there is nothing to bake, and nothing walks.
        if (world_.playing())
            navigation_.bakeLoadedScene(scene.navigation ? *scene.navigation : navigation_.settings());
        graphics_.applySceneLighting(scene);
    });
    scheduler_.setCallHandler([this](void* owner, std::string_view operation) {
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

Engine::~Engine() {
    // Scenes go first, while every service their components may call still exists.
    for (Scene* scene : world_.scenes())
        world_.unloadScene(*scene);
    world_.endOfFrame();
}

void Engine::frame(double realSeconds) {
    if (!world_.playing()) {
        editFrame();
        return;
    }
    time_.beginFrame(realSeconds);
    log_->setStamp(time_.frameCount(), time_.gameTime());
    scheduler_.setClock(time_.gameTime(), time_.frameCount());
    input_.beginFrame(time_.realDeltaTime());
    audio_.beginFrame(time_.realTime(), time_.frameCount());
    overlay_.beginFrame();

    world_.runFirstFrames();
    events_.update();
    runPhysicsSteps();
    world_.runFrame(time_.deltaTime());
    navigation_.update(time_.deltaTime());
    animation_.update(time_.deltaTime());
    scheduler_.runDue();
    ads().update();
    world_.runAfterFrame(time_.deltaTime());
    graphics_.setFrame(time_.frameCount());
    graphics_.renderFrame();
    world_.runOverlay();

    world_.endOfFrame();
    if (scenes_.loadPending())
        navigation_.clear(); // the mesh belongs to the scene being left
    scenes_.applyPending();
    world_.endOfFrame(); // frees what the scene change destroyed
    retiredAds_.clear();
}

// Time stands still and nothing simulates; edit-mode types tick with a frame time of 0 and the
// cameras render, so a scene can be looked at as it is set up.
void Engine::editFrame() {
    time_.beginFrame(0.0); // frames are counted; game and real time stay where they are
    log_->setStamp(time_.frameCount(), time_.gameTime());
    overlay_.beginFrame();
    world_.runFirstFrames();
    world_.runFrame(0.0f);
    world_.runAfterFrame(0.0f);
    graphics_.setFrame(time_.frameCount());
    graphics_.renderFrame();
    world_.endOfFrame();
    scenes_.applyPending();
    world_.endOfFrame();
}

void Engine::setPlaying(bool playing) {
    world_.setPlaying(playing);
}

void Engine::setAdSdk(std::unique_ptr<AdSdk> sdk) {
    if (adSdk_)
        retiredAds_.push_back(std::move(adSdk_));
    adSdk_ = std::move(sdk);
}

const Value& Engine::projectSetting(std::string_view name) const {
    static const Value absent;
    const Value* value = projectSettings_.find(name);
    return value ? *value : absent;
}

void Engine::runPhysicsSteps() {
    const float step = time_.fixedDeltaTime();
    // At most one capped frame's worth of steps: with a large time scale the simulation falls
    // behind game time rather than letting one frame's work grow without bound.
    const int maxSteps = std::max(1, static_cast<int>(std::ceil(time_.maximumDeltaTime() / step)));
    int steps = 0;
    while (physicsTime_ + step <= time_.gameTime() + 1e-9) {
        if (steps++ == maxSteps) {
            physicsTime_ = time_.gameTime();
            break;
        }
        physicsTime_ += step;
        world_.runPhysicsStep(step);
        physics_.step(step);
    }
}

} // namespace lantern
