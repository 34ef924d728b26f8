#pragma once

#include "engine/core/Math.h"
#include "engine/core/Services.h"
#include "engine/scene/Component.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TagIndex.h"
#include "engine/scene/TickLists.h"
#include "engine/scene/TransformChanges.h"
#include "engine/scene/TypeRegistry.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lantern {

class Engine;
class GameObject;
class Log;
class Prefab;
class Scheduler;
class TagsAndLayers;

// Owns every scene object and runs their lifecycle: activation, enabling, the tick lists, the
// tag index, finding, instantiation and destruction. Edits made inside callbacks are safe: the
// tick lists tolerate additions and removals while they are walked (new entries wait for the
// next walk), and destruction requested with destroy() waits for the end of the frame.
class World {
public:
    World(Engine& engine, Log& log, Scheduler& scheduler, TypeRegistry& types, TagsAndLayers& tags);
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    Engine& engine() const { return *engine_; }
    // The services the engine's own components find by type (a Rigidbody its PhysicsWorld).
    Services& services() { return services_; }
    Log& log() const { return *log_; }
    Scheduler& scheduler() const { return *scheduler_; }
    TypeRegistry& types() const { return *types_; }
    TagsAndLayers& tags() const { return *tags_; }

    // Scenes. The active scene receives objects created at run time.
    Scene& createScene(std::string name, int buildIndex);
    Scene& survivors() { return *survivors_; }
    Scene* activeScene() const { return active_; }
    // The watched transforms that changed, for the physics world.
    TransformChanges& transformChanges() { return changes_; }
    void setActiveScene(Scene* scene) { active_ = scene; }
    // Loaded scenes in load order, then the survivors.
    std::vector<Scene*> scenes() const;
    // Disables, then destroys every object of the scene, and forgets the scene.
    void unloadScene(Scene& scene);

    // An object created with awake = false is under construction (a loader builds it); call
    // bringUp on its root once the tree and its field values are complete.
    GameObject* createObject(std::string name, Scene* scene = nullptr, GameObject* parent = nullptr,
                             bool awake = true);
    void bringUp(GameObject& root);
    void bringUp(Scene& scene);
    GameObject* instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                            GameObject* parent = nullptr);

    // Destroyed at the end of the frame (safe inside any callback).
    void destroy(GameObject& object);
    void destroy(Component& component);
    // Destroyed at once: callbacks run and references read empty now; memory lasts to the
    // frame's end.
    void destroyNow(GameObject& object);
    void destroyNow(Component& component);
    // Moves a root object to the survivors' scene, so scene loads leave it alone.
    void keepAcrossLoads(GameObject& object);

    // Finding. Active-only unless said otherwise; every loaded scene and the survivors.
    GameObject* find(std::string_view nameOrPath) const;
    GameObject* findByPath(std::string_view path, bool includeInactive = true) const;
    GameObject* findWithTag(std::string_view tag) const;
    std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
    template <class T> T* findObjectOfType(bool includeInactive = false) const;
    template <class T> std::vector<T*> findObjectsOfType(bool includeInactive = false) const;
    // Visits every object of every loaded scene, parents before children, in file order.
    void forEachObject(const std::function<void(GameObject&)>& visit) const;

    std::size_t objectCount() const { return objectCount_; }

    // Playing, or edit mode: while not playing, only component types that run in edit mode get
    // lifecycle callbacks and ticks (the others are created and live all the same, silently).
    // Refused with a warning while objects exist.
    bool playing() const { return playing_; }
    void setPlaying(bool playing);
    // Whether c's callbacks run in the current mode.
    bool calls(const Component& c) const;

    // Frame phases, in the order the engine runs them.
    void runFirstFrames();
    void runPhysicsStep(float dt);
    void runFrame(float dt);
    void runAfterFrame(float dt);
    void runOverlay();
    // Deferred destroys; then frees what was destroyed this frame.
    void endOfFrame();

    // Used by GameObject and Component.
    void setActive(GameObject& object, bool active);
    void setEnabled(Component& component, bool enabled);
    void setTag(GameObject& object, int tagId);
    Component* attach(GameObject& object, std::unique_ptr<Component> component, const TypeInfo& type);
    void reparent(GameObject& object, GameObject* parent);

private:
    std::unique_ptr<GameObject> detach(GameObject& object);
    void detachRoots(const std::vector<GameObject*>& roots);
    void updateHierarchyActive(GameObject& object, bool parentActive);
    void createAndRefresh(GameObject& object);
    void refreshLive(Component& component);
    void markDestroying(GameObject& object, std::vector<GameObject*>& out);
    void destroySet(const std::vector<GameObject*>& roots);
    void destroyComponentNow(Component& component);
    void visit(GameObject& object, const std::function<void(GameObject&)>& visit) const;

    Engine* engine_;
    Services services_;
    Log* log_;
    Scheduler* scheduler_;
    TypeRegistry* types_;
    TagsAndLayers* tags_;
    TransformChanges changes_; // before the objects: a transform leaves the list as it goes

    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> survivors_;
    Scene* active_ = nullptr;
    std::size_t objectCount_ = 0;
    bool playing_ = true;

    TickLists ticks_;
    std::vector<Component*> firstFrame_;
    bool firstFrameHasDestroyed_ = false; // firstFrame_ holds destroyed components to drop
    std::vector<Ref<GameObject>> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;
    std::vector<std::unique_ptr<GameObject>> graveyard_;
    std::vector<Ref<GameObject>> componentHoles_; // objects whose component lists hold emptied slots
    TagIndex tagged_;
};

} // namespace lantern

#include "engine/scene/GameObject.h"

namespace lantern {

template <class T> T* World::findObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && (includeInactive || o.activeInHierarchy()))
            found = o.getComponent<T>();
    });
    return found;
}

template <class T> std::vector<T*> World::findObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    forEachObject([&](GameObject& o) {
        if (includeInactive || o.activeInHierarchy())
            for (T* t : o.getComponents<T>())
                out.push_back(t);
    });
    return out;
}

} // namespace lantern
