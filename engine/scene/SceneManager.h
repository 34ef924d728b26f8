#pragma once

#include "engine/scene/EventHook.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class Log;
class World;
struct Scene;

// How one entry of the scene list is built: fills the scene with its objects (not yet brought
// up). Returns false when the scene could not be read at all.
using SceneBuilder = std::function<bool(World& world, Scene& scene)>;

struct SceneEntry {
    std::string name;
    SceneBuilder build;
};

// A background load: done once the scene has replaced the current one.
struct AsyncLoad {
    bool isDone = false;
    float progress = 0.0f;
};

// The ordered scene list (build index 0 is the main menu) and scene loads. A load replaces
// the current scene after the current frame, at the engine's end-of-frame safe point; until
// then the active scene is still the one being left.
class SceneManager {
public:
    SceneManager(World& world, Log& log) : world_(&world), log_(&log) {}

    void setSceneList(std::vector<SceneEntry> scenes) { scenes_ = std::move(scenes); }
    int sceneCount() const { return static_cast<int>(scenes_.size()); }
    std::optional<int> buildIndexOf(std::string_view name) const;
    std::string_view sceneName(int buildIndex) const;

    // Requests; an unknown name or index logs an error and changes nothing. A later request
    // in the same frame replaces an earlier one.
    bool loadScene(std::string_view name);
    bool loadScene(int buildIndex);
    std::shared_ptr<AsyncLoad> loadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncLoad> loadSceneAsync(int buildIndex);
    bool loadPending() const { return pending_.has_value(); }

    Scene* activeScene() const;
    // -1 when no scene is loaded.
    int activeBuildIndex() const;

    // Fires after the new scene's objects are created and enabled, before their first frame.
    Signal<Scene&>& sceneLoaded() { return sceneLoaded_; }

    // Carries out a pending request (the engine calls this at the end of a frame).
    void applyPending();
    // Loads at once; for starting the game, outside any frame.
    bool loadNow(int buildIndex);

private:
    struct Request {
        int buildIndex;
        std::shared_ptr<AsyncLoad> async;
    };
    bool request(int buildIndex, std::shared_ptr<AsyncLoad> async);
    std::optional<int> checkIndex(int buildIndex) const;
    std::optional<int> checkName(std::string_view name) const;
    void replaceWith(int buildIndex);

    World* world_;
    Log* log_;
    std::vector<SceneEntry> scenes_;
    std::optional<Request> pending_;
    Signal<Scene&> sceneLoaded_;
};

} // namespace lantern
