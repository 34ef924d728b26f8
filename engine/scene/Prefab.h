#pragma once

#include "engine/core/Object.h"

#include <string>

namespace lantern {

class GameObject;
class World;
struct Scene;

// A template of an object tree that can be instantiated any number of times. build() makes the
// tree (objects, components, field values) without bringing it to life; World::instantiate
// places it and runs its lifecycle.
class Prefab : public Object {
public:
    explicit Prefab(std::string name) : name_(std::move(name)) {}
    const std::string& name() const { return name_; }
    virtual GameObject* build(World& world, Scene& scene, GameObject* parent) const = 0;

private:
    std::string name_;
};

} // namespace lantern
