#pragma once

#include "engine/ads/SimulatedAdSdk.h"
#include "engine/animation/Animation.h"
#include "engine/app/Application.h"
#include "engine/app/QualitySettings.h"
#include "engine/app/Resources.h"
#include "engine/app/Screen.h"
#include "engine/audio/Audio.h"
#include "engine/core/Assets.h"
#include "engine/core/Random.h"
#include "engine/core/Scheduler.h"
#include "engine/core/Time.h"
#include "engine/core/Value.h"
#include "engine/input/Input.h"
#include "engine/navigation/Navigation.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Graphics.h"
#include "engine/render/Overlay.h"
#include "engine/scene/SceneManager.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/scene/World.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/UiSystem.h"

namespace lantern {

class Log;
class SettingsStore;

// The engine: its services and the frame loop. The log and the settings store are injected so
// that tests and the player own them.
//
// One frame, in order:
//  1. time advances (scale applied once) and input takes its snapshot;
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
//     again once the new scene has loaded).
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
    Time& time() { return time_; }
    Random& random() { return random_; }
    Scheduler& scheduler() { return scheduler_; }
    TypeRegistry& types() { return types_; }
    TagsAndLayers& tags() { return tags_; }
    World& world() { return world_; }
    SceneManager& scenes() { return scenes_; }
    Input& input() { return input_; }
    UiSystem& ui() { return ui_; }
    EventSystem& events() { return events_; }
    Application& app() { return app_; }
    Assets& assets() { return assets_; }
    Screen& screen() { return screen_; }
    QualitySettings& quality() { return quality_; }
    Resources& resources() { return resources_; }
    PhysicsWorld& physics() { return physics_; }
    Navigation& navigation() { return navigation_; }
    Audio& audio() { return audio_; }
    Overlay& overlay() { return overlay_; }
    Graphics& graphics() { return graphics_; }
    Animation& animation() { return animation_; }

    // Playing (the default) or edit mode. Changing it is refused, with a warning, while any scene
    // object exists: the lifecycle of what is there already followed the other mode.
    bool playing() const { return world_.playing(); }
    void setPlaying(bool playing);
    // The advertising provider the game uses: the simulated one (configured by the project's
    // "ads" member, which also holds the ad unit id: simulatedAds().rewardedAdUnitId()) unless a
    // real one was set. setAdSdk(nullptr) goes back to the simulated one; the provider replaced
    // lives to the end of the frame, so one of its own callbacks may make the change.
    AdSdk& ads() { return adSdk_ ? *adSdk_ : simulatedAds_; }
    SimulatedAdSdk& simulatedAds() { return simulatedAds_; }
    void setAdSdk(std::unique_ptr<AdSdk> sdk);
    // The project's free-form settings (the manifest's "settings" member) by name; a null Value
    // when absent. Behaviours read project-wide defaults here rather than from literals in code.
    const Value& projectSetting(std::string_view name) const;
    void setProjectSettings(Value settings) { projectSettings_ = std::move(settings); }

    // Runs one frame that took realSeconds of real time.
    void frame(double realSeconds);

private:
    void runPhysicsSteps();
    void editFrame();

    Log* log_;
    SettingsStore* store_;
    TypeRegistry types_;
    TagsAndLayers tags_;
    Time time_;
    Random random_;
    Scheduler scheduler_;
    Input input_;
    UiSystem ui_;
    Application app_;
    Assets assets_;
    Screen screen_;
    QualitySettings quality_;
    Resources resources_;
    Audio audio_;
    Overlay overlay_;
    SimulatedAdSdk simulatedAds_{*log_};
    std::unique_ptr<AdSdk> adSdk_;                   // null: the simulated provider serves
    std::vector<std::unique_ptr<AdSdk>> retiredAds_; // replaced this frame, freed at its end
    EventSystem events_; // before the world: canvases leave its list as the world goes
    World world_;
    PhysicsWorld physics_;
    Navigation navigation_;
    Graphics graphics_{world_, *log_};
    Animation animation_;
    SceneManager scenes_;
    double physicsTime_ = 0.0; // game time that physics has caught up to
    Value projectSettings_;
};

} // namespace lantern
