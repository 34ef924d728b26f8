#include "engine/scene/World.h"

#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Prefab.h"
#include "engine/scene/TagsAndLayers.h"

#include <algorithm>
#include <unordered_set>

namespace lantern {

World::World(Engine& engine, Log& log, Scheduler& scheduler, TypeRegistry& types, TagsAndLayers& tags)
    : engine_(&engine), log_(&log), scheduler_(&scheduler), types_(&types), tags_(&tags),
      survivors_(std::make_unique<Scene>()) {
    survivors_->name = "DontDestroyOnLoad";
    survivors_->buildIndex = -1;
}

World::~World() {
    std::vector<GameObject*> everything;
    for (Scene* scene : scenes())
        for (auto& root : scene->roots)
            everything.push_back(root.get());
    destroySet(everything);
    endOfFrame();
}

// ---- scenes ----

Scene& World::createScene(std::string name, int buildIndex) {
    auto scene = std::make_unique<Scene>();
    scene->name = std::move(name);
    scene->buildIndex = buildIndex;
    scenes_.push_back(std::move(scene));
    return *scenes_.back();
}

std::vector<Scene*> World::scenes() const {
    std::vector<Scene*> out;
    for (const auto& scene : scenes_)
        out.push_back(scene.get());
    out.push_back(survivors_.get());
    return out;
}

void World::unloadScene(Scene& scene) {
    std::vector<GameObject*> roots;
    for (auto& root : scene.roots)
        roots.push_back(root.get());
    destroySet(roots);
    if (active_ == &scene)
        active_ = nullptr;
    if (&scene != survivors_.get())
        std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
}

// ---- objects ----

GameObject* World::createObject(std::string name, Scene* scene, GameObject* parent, bool awake) {
    if (parent && parent->destroying_)
        parent = nullptr;
    auto object = std::make_unique<GameObject>(*this, std::move(name));
    GameObject* raw = object.get();
    raw->awake_ = awake;
    if (parent) {
        raw->scene_ = parent->scene_;
        raw->parent_ = parent;
        parent->children_.push_back(std::move(object));
    } else {
        if (!scene)
            scene = active_;
        if (!scene) {
            // Code that builds objects before any scene loads gets a scene of its own.
            scene = &createScene("Untitled", -1);
            active_ = scene;
        }
        raw->scene_ = scene;
        scene->roots.push_back(std::move(object));
    }
    tagged_.add(*raw);
    ++objectCount_;
    if (awake)
        raw->activeInHierarchy_ = parent ? parent->activeInHierarchy_ : true;
    return raw;
}

namespace {
// Visits a list of objects by index while callbacks may take entries out of it (destroy one,
// keep it across loads, reparent it): when the entry just visited has gone, the next one has
// moved into its place.
template <class F> void visitLeaving(const std::vector<std::unique_ptr<GameObject>>& list, F&& visit) {
    for (std::size_t i = 0; i < list.size();) {
        GameObject* current = list[i].get();
        visit(*current);
        if (i < list.size() && list[i].get() == current)
            ++i;
    }
}

void markAwake(GameObject& object, bool parentActive, const std::function<void(GameObject&, bool)>& set) {
    set(object, parentActive);
    const bool active = object.activeInHierarchy();
    for (std::size_t i = 0; i < object.children().size(); ++i)
        markAwake(*object.children()[i], active, set);
}
} // namespace

void World::bringUp(GameObject& root) {
    // Flags first for the whole tree, so that onCreated anywhere sees the true hierarchy state.
    markAwake(root, root.parent_ ? root.parent_->activeInHierarchy_ : true,
              [](GameObject& o, bool parentActive) {
                  o.awake_ = true;
                  o.activeInHierarchy_ = parentActive && o.activeSelf_;
              });
    createAndRefresh(root);
}

void World::bringUp(Scene& scene) {
    for (auto& root : scene.roots)
        markAwake(*root, true, [](GameObject& o, bool parentActive) {
            o.awake_ = true;
            o.activeInHierarchy_ = parentActive && o.activeSelf_;
        });
    // Callbacks may add objects to the scene (those are already up) or take them out.
    visitLeaving(scene.roots, [this](GameObject& root) { createAndRefresh(root); });
}

GameObject* World::instantiate(const Prefab& prefab, const Vec3& position, const Quat& rotation,
                               GameObject* parent) {
    Scene* scene = parent ? parent->scene_ : active_;
    if (!scene) {
        scene = &createScene("Untitled", -1);
        active_ = scene;
    }
    GameObject* root = prefab.build(*this, *scene, parent);
    if (!root)
        return nullptr;
    root->transform().setPositionAndRotation(position, rotation);
    bringUp(*root);
    return root;
}

// Creates components of an active object that have not been created, and brings every
// component's live state in line with the flags; then the same for the children. Callbacks may
// change anything, so every step re-reads the flags.
void World::createAndRefresh(GameObject& object) {
    for (std::size_t i = 0; i < object.components_.size(); ++i) {
        Component& c = *object.components_[i];
        if (c.destroying_)
            continue;
        if (object.activeInHierarchy_ && !object.destroying_ && !c.created_) {
            c.created_ = true;
            if (calls(c))
                c.onCreated();
        }
        refreshLive(c);
        if (!object.activeInHierarchy_)
            scheduler_->stopRoutines(&c);
    }
    visitLeaving(object.children_, [this](GameObject& child) { createAndRefresh(child); });
}

void World::updateHierarchyActive(GameObject& object, bool parentActive) {
    const bool before = object.activeInHierarchy_;
    markAwake(object, parentActive, [](GameObject& o, bool pa) {
        if (o.awake_)
            o.activeInHierarchy_ = pa && o.activeSelf_;
    });
    if (before != object.activeInHierarchy_)
        createAndRefresh(object);
}

void World::setActive(GameObject& object, bool active) {
    if (object.destroying_ || object.activeSelf_ == active)
        return;
    object.activeSelf_ = active;
    if (!object.awake_)
        return; // under construction: bringUp applies it
    updateHierarchyActive(object, object.parent_ ? object.parent_->activeInHierarchy_ : true);
}

void World::setEnabled(Component& component, bool enabled) {
    if (component.destroying_ || component.enabled_ == enabled)
        return;
    component.enabled_ = enabled;
    refreshLive(component);
}

namespace {
// Types that tick wait for the first-frame point before their first tick, so that a component
// made during a frame ticks in no phase of that frame and has onFirstFrame before any tick.
constexpr std::uint32_t kStartBits =
    kFirstFrameCallback | kFrameCallback | kAfterFrameCallback | kPhysicsStepCallback | kOverlayCallback;
} // namespace

void World::refreshLive(Component& c) {
    const GameObject& o = *c.owner_;
    const bool want = c.created_ && c.enabled_ && !c.destroying_ && o.activeInHierarchy_ && !o.destroying_;
    if (want == c.live_)
        return;
    c.live_ = want;
    // In edit mode the others are live all the same (found, referenced), but silently: off the
    // tick lists and without callbacks.
    if (!calls(c))
        return;
    if (want) {
        ticks_.add(c);
        if ((c.type_->callbacks & kStartBits) && !c.started_ && !c.firstFramePending_) {
            c.firstFramePending_ = true;
            firstFrame_.push_back(&c);
        }
        c.onEnabled();
    } else {
        ticks_.remove(c);
        c.onDisabled();
    }
}

void World::setPlaying(bool playing) {
    if (playing == playing_)
        return;
    // The lifecycle of what exists already followed the other mode: switching now would leave
    // components created without callbacks, or with callbacks they will never be undone by.
    if (objectCount_ > 0) {
        log_->warning("Cannot switch to {} while {} scene objects exist; the world stays in {}.",
                      playing ? "play" : "edit mode", objectCount_, playing_ ? "play" : "edit mode");
        return;
    }
    playing_ = playing;
}

bool World::calls(const Component& c) const {
    return playing_ || c.type().runsInEditMode;
}

// ---- frame phases ----

void World::runFirstFrames() {
    // Components that come alive during this pass (made by another's first frame) get theirs too.
    for (std::size_t i = 0; i < firstFrame_.size(); ++i) {
        Component* c = firstFrame_[i];
        if (!c)
            continue;
        c->firstFramePending_ = false;
        if (c->live_ && !c->started_) {
            c->started_ = true;
            if (c->type_->callbacks & kFirstFrameCallback)
                c->onFirstFrame();
        }
    }
    firstFrame_.clear();
}

void World::runPhysicsStep(float dt) {
    ticks_.walk(TickList::PhysicsStep, [dt](Component& c) { c.onPhysicsStep(dt); });
}

void World::runFrame(float dt) {
    ticks_.walk(TickList::Frame, [dt](Component& c) { c.onFrame(dt); });
}

void World::runAfterFrame(float dt) {
    ticks_.walk(TickList::AfterFrame, [dt](Component& c) { c.onAfterFrame(dt); });
}

void World::runOverlay() {
    ticks_.walk(TickList::Overlay, [](Component& c) { c.onOverlay(); });
}

void World::endOfFrame() {
    // Destroying may queue more (an onDestroyed that destroys others): run until settled.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Ref<GameObject>> objects;
        objects.swap(destroyQueue_);
        std::vector<GameObject*> roots;
        for (const auto& ref : objects)
            if (GameObject* o = ref.get(); o && !o->destroying_)
                roots.push_back(o);
        destroySet(roots);

        std::vector<Ref<Component>> components;
        components.swap(componentDestroyQueue_);
        for (const auto& ref : components)
            if (Component* c = ref.get())
                destroyComponentNow(*c);
    }
    // Destroyed components still waiting for their first frame leave the list in one pass, before
    // their memory goes (a search per component would make mass destruction quadratic).
    if (firstFrameHasDestroyed_) {
        std::erase_if(firstFrame_, [](const Component* c) { return c && c->destroyed_; });
        firstFrameHasDestroyed_ = false;
    }
    for (const auto& ref : componentHoles_)
        if (GameObject* o = ref.get())
            std::erase_if(o->components_, [o](const auto& c) {
                if (c->destroyed_ && (c->type().callbacks & kRenderObjectCallback))
                    --o->renderListeners_;
                return c->destroyed_;
            });
    componentHoles_.clear();
    graveyard_.clear();
}

// ---- destruction ----

void World::destroy(GameObject& object) {
    if (object.destroying_ || object.destroyQueued_)
        return;
    object.destroyQueued_ = true;
    destroyQueue_.emplace_back(&object);
}

void World::destroy(Component& component) {
    if (!component.destroying_)
        componentDestroyQueue_.emplace_back(&component);
}

void World::destroyNow(GameObject& object) {
    destroySet({&object});
}

void World::markDestroying(GameObject& object, std::vector<GameObject*>& out) {
    if (object.destroying_)
        return; // already in the set: a child queued before its parent is a root of its own
    object.destroying_ = true;
    out.push_back(&object);
    for (auto& child : object.children_)
        markDestroying(*child, out);
}

void World::destroySet(const std::vector<GameObject*>& roots) {
    std::vector<GameObject*> doomed;
    std::vector<GameObject*> doomedRoots;
    for (GameObject* root : roots)
        if (!root->destroying_) {
            doomedRoots.push_back(root);
            markDestroying(*root, doomed);
        }
    if (doomed.empty())
        return;
    // The lists leave their compaction to the end of the set (callbacks may destroy more).
    struct Hold {
        TickLists& ticks;
        TagIndex& tags;
        Hold(TickLists& t, TagIndex& g) : ticks(t), tags(g) {
            ticks.holdCompaction();
            tags.holdCompaction();
        }
        ~Hold() {
            ticks.releaseCompaction();
            tags.releaseCompaction();
        }
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;
    } hold(ticks_, tagged_);
    // Everything in the set is disabled before anything is destroyed, so an onDisabled may still
    // read every other object of the set.
    for (GameObject* o : doomed)
        for (std::size_t i = 0; i < o->components_.size(); ++i)
            refreshLive(*o->components_[i]);
    for (GameObject* o : doomed)
        for (std::size_t i = 0; i < o->components_.size(); ++i) {
            Component& c = *o->components_[i];
            if (c.destroyed_)
                continue;
            c.destroying_ = true;
            c.destroyed_ = true;
            if (c.created_ && calls(c))
                c.onDestroyed();
        }
    for (GameObject* o : doomed) {
        for (auto& c : o->components_) {
            ticks_.remove(*c);
            firstFrameHasDestroyed_ = firstFrameHasDestroyed_ || c->firstFramePending_;
            scheduler_->ownerDestroyed(c.get());
            c->dropToken();
        }
        tagged_.remove(*o);
        o->dropToken();
        --objectCount_;
    }
    detachRoots(doomedRoots);
}

// One pass per sibling list rather than a search and an erase per root (a scene unload detaches
// every root of the scene). The roots are marked rather than put in a set: a set of 100,000
// entries costs more than the rest of the unload.
void World::detachRoots(const std::vector<GameObject*>& roots) {
    if (roots.size() == 1) {
        graveyard_.push_back(detach(*roots.front()));
        return;
    }
    // Lists in the order their first root comes, so that the graveyard frees in a fixed order.
    std::vector<std::vector<std::unique_ptr<GameObject>>*> lists;
    std::unordered_set<const void*> seen;
    for (GameObject* root : roots) {
        root->detaching_ = true;
        auto* list = root->parent_ ? &root->parent_->children_ : &root->scene_->roots;
        if ((lists.empty() || lists.back() != list) && seen.insert(list).second)
            lists.push_back(list);
    }
    for (auto* list : lists) {
        std::size_t out = 0;
        for (auto& p : *list) {
            if (p->detaching_)
                graveyard_.push_back(std::move(p));
            else
                (*list)[out++] = std::move(p);
        }
        list->resize(out);
    }
    for (GameObject* root : roots) {
        root->detaching_ = false;
        root->parent_ = nullptr;
    }
}

void World::destroyNow(Component& component) {
    destroyComponentNow(component);
}

void World::destroyComponentNow(Component& c) {
    if (c.destroying_)
        return;
    c.destroying_ = true;
    refreshLive(c);
    c.destroyed_ = true;
    if (c.created_ && calls(c))
        c.onDestroyed();
    ticks_.remove(c);
    firstFrameHasDestroyed_ = firstFrameHasDestroyed_ || c.firstFramePending_;
    scheduler_->ownerDestroyed(&c);
    c.dropToken();
    // Kept in its object's list (skipped by every lookup) until the frame ends, so that loops
    // over the list by index stay valid.
    if (!c.owner_->destroying_)
        componentHoles_.emplace_back(c.owner_);
}

std::unique_ptr<GameObject> World::detach(GameObject& object) {
    auto& list = object.parent_ ? object.parent_->children_ : object.scene_->roots;
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &object; });
    std::unique_ptr<GameObject> owned = std::move(*it);
    list.erase(it);
    object.parent_ = nullptr;
    return owned;
}

void World::keepAcrossLoads(GameObject& object) {
    if (object.destroying_ || object.scene_ == survivors_.get())
        return;
    if (object.parent_) {
        log_->warning("'{}' is kept across scene loads only as a root object; it is not moved.",
                      object.path());
        return;
    }
    auto owned = detach(object);
    survivors_->roots.push_back(std::move(owned));
    markAwake(object, true, [this](GameObject& o, bool) { o.scene_ = survivors_.get(); });
}

void World::reparent(GameObject& object, GameObject* parent) {
    if (object.destroying_ || (parent && parent->destroying_) || object.parent_ == parent)
        return;
    GameObject* oldParent = object.parent_;
    auto owned = detach(object);
    Scene* scene = parent ? parent->scene_ : object.scene_;
    if (parent) {
        object.parent_ = parent;
        parent->children_.push_back(std::move(owned));
    } else {
        scene->roots.push_back(std::move(owned));
    }
    changes_.reparented(object, oldParent);
    markAwake(object, true, [scene](GameObject& o, bool) { o.scene_ = scene; });
    if (object.awake_)
        updateHierarchyActive(object, parent ? parent->activeInHierarchy_ : true);
}

Component* World::attach(GameObject& object, std::unique_ptr<Component> component, const TypeInfo& type) {
    if (object.destroying_) {
        log_->error("Cannot add {} to '{}': it is being destroyed.", type.name, object.name());
        return nullptr;
    }
    Component* c = component.get();
    c->owner_ = &object;
    c->type_ = &type;
    object.components_.push_back(std::move(component));
    if (type.callbacks & kRenderObjectCallback)
        ++object.renderListeners_;
    if (object.awake_ && object.activeInHierarchy_) {
        c->created_ = true;
        if (calls(*c))
            c->onCreated();
        refreshLive(*c);
    }
    return c;
}

// ---- tags and finding ----

void World::setTag(GameObject& object, int tagId) {
    if (object.tagId_ == tagId)
        return;
    // Unindexed under the old id even while being destroyed: the teardown unindexes by the new one.
    tagged_.remove(object);
    object.tagId_ = tagId;
    if (!object.destroying_)
        tagged_.add(object);
}

GameObject* World::findWithTag(std::string_view tag) const {
    auto id = tags_->tagId(tag);
    if (!id) {
        log_->error("Tag '{}' is not defined.", tag);
        return nullptr;
    }
    return tagged_.firstActive(*id);
}

std::vector<GameObject*> World::findAllWithTag(std::string_view tag) const {
    auto id = tags_->tagId(tag);
    if (!id) {
        log_->error("Tag '{}' is not defined.", tag);
        return {};
    }
    return tagged_.allActive(*id);
}

void World::visit(GameObject& object, const std::function<void(GameObject&)>& fn) const {
    if (object.destroying_)
        return;
    fn(object);
    for (std::size_t i = 0; i < object.children_.size(); ++i)
        visit(*object.children_[i], fn);
}

void World::forEachObject(const std::function<void(GameObject&)>& fn) const {
    // By index and with no list of the scenes made: the UI draws through this every frame.
    for (std::size_t s = 0; s <= scenes_.size(); ++s) {
        const Scene& scene = s < scenes_.size() ? *scenes_[s] : *survivors_;
        for (std::size_t i = 0; i < scene.roots.size(); ++i)
            visit(*scene.roots[i], fn);
    }
}

GameObject* World::findByPath(std::string_view path, bool includeInactive) const {
    const auto slash = path.find('/');
    const std::string_view rootName = path.substr(0, slash);
    for (Scene* scene : scenes())
        for (const auto& root : scene->roots) {
            if (root->destroying_ || root->name() != rootName)
                continue;
            GameObject* found = root.get();
            if (slash != std::string_view::npos) {
                Transform* t = root->transform().find(path.substr(slash + 1));
                found = t ? &t->gameObject() : nullptr;
            }
            if (found && (includeInactive || found->activeInHierarchy_))
                return found;
        }
    return nullptr;
}

GameObject* World::find(std::string_view nameOrPath) const {
    if (nameOrPath.find('/') != std::string_view::npos)
        return findByPath(nameOrPath, false);
    GameObject* found = nullptr;
    forEachObject([&](GameObject& o) {
        if (!found && o.activeInHierarchy_ && o.name() == nameOrPath)
            found = &o;
    });
    return found;
}

} // namespace lantern
