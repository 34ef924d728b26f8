/*
 * Resolves scene names and build indices against the scene list and swaps the loaded scene for
 * another. A request is validated at once but only stored; applyPending() later takes it out, runs
 * replaceWith() and marks its AsyncLoad done. loadNow() goes to replaceWith() directly and leaves
 * a stored request in place. The survivors scene stays loaded through each swap.
 */
#include "engine/scene/SceneManager.h"

#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace lantern {

std::optional<int> SceneManager::buildIndexOf(std::string_view name) const {
    for (std::size_t i = 0; i < scenes_.size(); ++i)
        if (scenes_[i].name == name)
            return static_cast<int>(i);
    return std::nullopt;
}

std::string_view SceneManager::sceneName(int buildIndex) const {
    // The view points into scenes_, so it holds only until setSceneList() replaces the list.
    if (buildIndex < 0 || buildIndex >= sceneCount())
        return {};
    return scenes_[static_cast<std::size_t>(buildIndex)].name;
}

std::optional<int> SceneManager::checkIndex(int buildIndex) const {
    if (buildIndex >= 0 && buildIndex < sceneCount())
        return buildIndex;
    log_->error("Cannot load scene with build index {}: the scene list has {} scenes.", buildIndex,
                sceneCount());
    return std::nullopt;
}

std::optional<int> SceneManager::checkName(std::string_view name) const {
    if (auto index = buildIndexOf(name))
        return index;
    log_->error("Cannot load scene '{}': it is not in the scene list.", name);
    return std::nullopt;
}

bool SceneManager::request(int buildIndex, std::shared_ptr<AsyncLoad> async) {
    if (pending_ && pending_->async)
        pending_->async->isDone = false; // superseded; stays not done, as it never activates
    // There is a single slot, so the last request made before applyPending() wins, whether it came
    // with an AsyncLoad or not.
    pending_ = Request{buildIndex, std::move(async)};
    return true;
}

bool SceneManager::loadScene(std::string_view name) {
    auto index = checkName(name);
    return index && request(*index, nullptr);
}

bool SceneManager::loadScene(int buildIndex) {
    auto index = checkIndex(buildIndex);
    return index && request(*index, nullptr);
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(std::string_view name) {
    auto index = checkName(name);
    if (!index)
        return nullptr;
    auto async = std::make_shared<AsyncLoad>();
    request(*index, async);
    return async;
}

std::shared_ptr<AsyncLoad> SceneManager::loadSceneAsync(int buildIndex) {
    auto index = checkIndex(buildIndex);
    if (!index)
        return nullptr;
    auto async = std::make_shared<AsyncLoad>();
    request(*index, async);
    return async;
}

Scene* SceneManager::activeScene() const {
    return world_->activeScene();
}

int SceneManager::activeBuildIndex() const {
    const Scene* scene = world_->activeScene();
    return scene ? scene->buildIndex : -1;
}

void SceneManager::applyPending() {
    if (!pending_)
        return;
    // Taken out of the slot before loading, because code run by the new scene may request another
    // load. Resetting the slot afterwards would drop that request; this way it waits for the next
    // applyPending().
    Request request = std::move(*pending_);
    pending_.reset();
    replaceWith(request.buildIndex);
    if (request.async) {
        request.async->progress = 1.0f;
        request.async->isDone = true;
    }
}

bool SceneManager::loadNow(int buildIndex) {
    auto index = checkIndex(buildIndex);
    if (!index)
        return false;
    replaceWith(*index);
    return true;
}

void SceneManager::replaceWith(int buildIndex) {
    for (Scene* scene : world_->scenes())
        if (scene != &world_->survivors())
            world_->unloadScene(*scene);
    // A reference into scenes_ that is used until the end, so nothing run from here may replace
    // the scene list.
    const SceneEntry& entry = scenes_[static_cast<std::size_t>(buildIndex)];
    Scene& scene = world_->createScene(entry.name, buildIndex);
    // Made active before build and bring-up, so that code running in either already sees the new
    // scene through activeScene().
    world_->setActiveScene(&scene);
    // A failed build does not stop the load: the old scene is already gone, so the new one is
    // still brought up and announced.
    if (entry.build && !entry.build(*world_, scene))
        log_->error("Scene '{}' could not be read; it starts empty.", entry.name);
    world_->bringUp(scene);
    log_->info("Scene '{}' loaded (build index {}).", entry.name, buildIndex);
    sceneLoaded_.emit(scene);
}

} // namespace lantern
