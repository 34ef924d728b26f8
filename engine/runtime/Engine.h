#pragma once

#include "engine/core/Value.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

namespace lantern {

class AdSdk;
class Animation;
class Application;
class Assets;
class Audio;
class EventSystem;
class Graphics;
class Input;
class Log;
class Navigation;
class Overlay;
class PhysicsWorld;
class QualitySettings;
class Random;
class Resources;
class SceneManager;
class Scheduler;
class Screen;
class SettingsStore;
class SimulatedAdSdk;
class TagsAndLayers;
class Time;
class TypeRegistry;
class UiSystem;
class World;

// The parts of a playing frame in their order, for a profiler that times them (the inspector's
// frame graph): input and the UI's pointers (steps 1 and 2 below), physics (3), ticks (4, 5),
// routines, ads and after-frame ticks (6 to 8), rendering (9), the end of frame (10). Done marks
// the frame's end.
enum class FramePhase : std::uint8_t { Input, Physics, Ticks, Routines, Rendering, EndOfFrame, Done };

// The engine: its services and the frame loop. The log and the settings store are injected so
// that tests and the player own them.
//
// One frame, in order:
//  1. time advances (scale applied once); what was handed to atFrameStart runs, at the frame's
//     game time; input takes its snapshot;
//  2. first-frame callbacks of components that have not had theirs; then the UI: canvases fit a
//     changed screen and the pointers of the frame reach the UI elements' handlers;
//  3. physics steps on game time at the fixed rate, as many as the elapsed game time holds
//     (none while the time scale is 0): physics-step callbacks, simulation, trigger callbacks;
//  4. frame ticks;
//  5. navigation agents move by the same frame time, then animators advance by it;
//  6. due frame routines and delayed calls;
//  7. the ad provider delivers what is due (ads().update(): initialisations, loads);
//  8. after-frame ticks;
//  9. the render pass (graphics(): every live camera; "about to draw" callbacks);
//  9b. overlay passes;
// 10. end of frame: deferred destroys, then a pending scene load (the navigation mesh is baked
//     again once the new scene has loaded, or when it is first needed).
//
// The services are declared here, not included: a file includes the header of each service it
// uses, so changing one service's header rebuilds only its users. The engine's own parts below
// this folder reach their services through World::services() instead (engine/core/Services.h).
//
// Edit mode (setPlaying(false) before any scene is loaded): scenes open without playing. Game
// time stands still, nothing simulates (no physics, navigation, animation, routines, ads), and
// only component types that run in edit mode get callbacks: first frames, frame and after-frame
// ticks with a frame time of 0, the render pass; then the end of frame.
class Engine {
public:
    Engine(Log& log, SettingsStore& store);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    Log& log() const { return *log_; }
    SettingsStore& store() const { return *store_; }
    Time& time();
    Random& random();
    Scheduler& scheduler();
    TypeRegistry& types();
    TagsAndLayers& tags();
    World& world();
    SceneManager& scenes();
    Input& input();
    UiSystem& ui();
    EventSystem& events();
    Application& app();
    Assets& assets();
    Screen& screen();
    QualitySettings& quality();
    Resources& resources();
    PhysicsWorld& physics();
    Navigation& navigation();
    Audio& audio();
    Overlay& overlay();
    Graphics& graphics();
    Animation& animation();

    // Playing (the default) or edit mode. Changing it is refused, with a warning, while any scene
    // object exists: the lifecycle of what is there already followed the other mode.
    bool playing() const;
    void setPlaying(bool playing);
    // The advertising provider the game uses: the simulated one (configured by the project's
    // "ads" member, which also holds the ad unit id: simulatedAds().rewardedAdUnitId()) unless a
    // real one was set. setAdSdk(nullptr) goes back to the simulated one; the provider replaced
    // lives to the end of the frame, so one of its own callbacks may make the change.
    AdSdk& ads();
    SimulatedAdSdk& simulatedAds();
    void setAdSdk(std::unique_ptr<AdSdk> sdk);
    // The project's free-form settings (the manifest's "settings" member) by name; a null Value
    // when absent. Behaviours read project-wide defaults here rather than from literals in code.
    const Value& projectSetting(std::string_view name) const;
    void setProjectSettings(Value settings) { projectSettings_ = std::move(settings); }

    // Runs one frame that took realSeconds of real time.
    void frame(double realSeconds);
    // Called as each phase of a playing frame starts, and with Done as it ends; the engine keeps
    // no clock of its own for this, so timing stays with the caller. Empty: nothing is called.
    void setPhaseListener(std::function<void(FramePhase)> listener) { phaseListener_ = std::move(listener); }
    // Runs `action` once, in the next played frame, once its clock has stepped and before input
    // takes its snapshot: what a tool does there (an input script's actions) happens at that
    // frame's game time, as the frame's own key and pointer events do. A later call replaces it.
    void atFrameStart(std::function<void()> action) { frameStart_ = std::move(action); }

private:
    struct Parts;

    void provideServices();
    void runPhysicsSteps();
    void editFrame();
    void enterPhase(FramePhase phase) const {
        if (phaseListener_)
            phaseListener_(phase);
    }

    Log* log_;
    SettingsStore* store_;
    std::unique_ptr<Parts> parts_;
    Value projectSettings_;
    std::function<void(FramePhase)> phaseListener_;
    std::function<void()> frameStart_;
};

} // namespace lantern
