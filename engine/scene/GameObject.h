#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/Transform.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace lantern {

class Engine;
class World;
struct Scene;

// A scene object: a name, a tag, a layer, an active flag, a transform and components. It stays
// small on purpose: features live in components. Created and destroyed through World.
class GameObject : public Object {
public:
    GameObject(World& world, std::string name);
    ~GameObject() override;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }

    // The tag's name; setting an undefined tag logs an error and keeps the old one.
    const std::string& tag() const;
    void setTag(std::string_view tag);
    bool compareTag(std::string_view tag) const { return this->tag() == tag; }
    int tagId() const { return tagId_; }

    int layer() const { return layer_; }
    void setLayer(int layer);

    // Objects made by code for the engine's own use (a reflection camera) are hidden from dumps
    // and lists of the scene, and never written out with it.
    enum HideFlags : std::uint8_t { kNone = 0, kHideInHierarchy = 1, kDontSave = 2 };
    std::uint8_t hideFlags() const { return hideFlags_; }
    // Whether a component here (live or not) wants the camera-about-to-draw callback; kept by the
    // world, so that the render pass skips the many objects without one at a glance.
    bool hasRenderListeners() const { return renderListeners_ > 0; }
    void setHideFlags(std::uint8_t flags) { hideFlags_ = flags; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    GameObject* parent() const { return parent_; }
    const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }
    // "Root/Child/Grandchild", for messages and dumps.
    std::string path() const;

    World& world() const { return *world_; }
    Engine& engine() const;
    Scene* scene() const { return scene_; }
    bool destroying() const { return destroying_; }

    // Components, in the order they were added.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
    template <class T> T* addComponent();
    Component* addComponent(std::unique_ptr<Component> component, const TypeInfo& type);
    template <class T> T* getComponent() const;
    template <class T> std::vector<T*> getComponents() const;
    template <class T> T* getComponentInChildren(bool includeInactive = false) const;
    template <class T> std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
    template <class T> T* getComponentInParent() const;
    // The first live component whose registered type name is typeName (for scripts and tools).
    Component* findComponent(std::string_view typeName) const;

    // Calls the no-argument operation of this name on every component of the object that has
    // one. No receiver is needed: with none, nothing happens.
    void sendMessage(std::string_view operation);

private:
    friend class TagIndex;
    friend class Transform;
    friend class World;

    World* world_;
    Scene* scene_ = nullptr;
    GameObject* parent_ = nullptr;
    std::string name_;
    int tagId_ = 0;
    int layer_ = 0;
    std::uint8_t hideFlags_ = kNone;
    std::uint16_t renderListeners_ = 0; // components overriding onWillRenderObject
    bool activeSelf_ = true;
    bool activeInHierarchy_ = false;
    // False while a loader is still building the object: no lifecycle callbacks until the
    // loader brings the whole scene up.
    bool awake_ = false;
    bool destroying_ = false;
    bool destroyQueued_ = false;
    bool detaching_ = false;    // a root that World::detachRoots is taking out of its list now
    std::int32_t tagSlot_ = -1; // index in the world's list for its tag
    Transform transform_;
    std::vector<std::unique_ptr<Component>> components_;
    std::vector<std::unique_ptr<GameObject>> children_;
};

} // namespace lantern

#include "engine/scene/World.h"

namespace lantern {

template <class T> T* GameObject::addComponent() {
    static_assert(std::is_base_of_v<Component, T>);
    const TypeInfo& type = world_->types().ensure<T>();
    return static_cast<T*>(addComponent(std::make_unique<T>(), type));
}

template <class T> T* GameObject::getComponent() const {
    for (const auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get()))
                return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponents() const {
    std::vector<T*> out;
    for (const auto& c : components_)
        if (!c->destroyed())
            if (auto* t = dynamic_cast<T*>(c.get()))
                out.push_back(t);
    return out;
}

template <class T> T* GameObject::getComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_)
        return nullptr;
    if (T* t = getComponent<T>())
        return t;
    for (const auto& child : children_)
        if (T* t = child->getComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T> std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !activeInHierarchy_)
        return out;
    for (T* t : getComponents<T>())
        out.push_back(t);
    for (const auto& child : children_)
        for (T* t : child->getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    return out;
}

template <class T> T* GameObject::getComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_)
        if (T* t = o->getComponent<T>())
            return t;
    return nullptr;
}

} // namespace lantern
