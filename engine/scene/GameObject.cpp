/*
 * Keeps an object's own state and hands tag, active flag and component changes to World. Lookups
 * and messages walk the component list in order and pass over destroyed entries.
 */
#include "engine/scene/GameObject.h"

#include "engine/core/Log.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/World.h"

namespace lantern {

GameObject::GameObject(World& world, std::string name)
    : world_(&world), name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

Engine& GameObject::engine() const {
    return world_->engine();
}

const std::string& GameObject::tag() const {
    return world_->tags().tagName(tagId_);
}

void GameObject::setTag(std::string_view tag) {
    auto id = world_->tags().tagId(tag);
    if (!id) {
        world_->log().error("Tag '{}' is not defined; '{}' keeps tag '{}'.", tag, name_, this->tag());
        return;
    }
    // The world keeps a list of objects per tag, so writing tagId_ here directly would leave that
    // list stale.
    world_->setTag(*this, *id);
}

void GameObject::setLayer(int layer) {
    if (layer < 0 || layer >= TagsAndLayers::kLayerCount) {
        world_->log().error("Layer {} is out of range 0..31; '{}' keeps layer {}.", layer, name_, layer_);
        return;
    }
    if (layer_ != layer)
        transform_.noteChanged(); // colliders take their object's layer
    layer_ = layer;
}

void GameObject::setActive(bool active) {
    world_->setActive(*this, active);
}

// Recurses up to the root and builds a new string each call: "Door" under "House" gives
// "House/Door". Siblings of the same name share a path.
std::string GameObject::path() const {
    if (!parent_)
        return name_;
    return parent_->path() + "/" + name_;
}

Component* GameObject::addComponent(std::unique_ptr<Component> component, const TypeInfo& type) {
    return world_->attach(*this, std::move(component), type);
}

// Matches the exact type name, so a derived type is not found by its base's name, unlike
// getComponent.
Component* GameObject::findComponent(std::string_view typeName) const {
    for (const auto& c : components_)
        if (!c->destroyed() && c->type().name == typeName)
            return c.get();
    return nullptr;
}

void GameObject::sendMessage(std::string_view operation) {
    // By index: a receiver may add components.
    for (std::size_t i = 0; i < components_.size(); ++i) {
        // The raw pointer outlives a reallocation of the list, which a reference to its slot would
        // not.
        Component* c = components_[i].get();
        if (c->destroyed())
            continue;
        const OperationInfo* op = c->type().operation(operation);
        // An operation of this name that takes an argument is skipped without a report.
        if (op && op->arg == ArgKind::None)
            op->call(*c, OpArg{});
    }
}

} // namespace lantern
