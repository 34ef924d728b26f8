#pragma once

#include "engine/scene/Prefab.h"

#include <functional>
#include <string>
#include <utility>

namespace lantern::test {

// A prefab whose tree is built by a function, for tests that instantiate without files. The
// function must create its objects with awake = false (World::instantiate brings them up).
class CodePrefab : public Prefab {
public:
    using Build = std::function<GameObject*(World& world, Scene& scene, GameObject* parent)>;

    CodePrefab(std::string name, Build build) : Prefab(std::move(name)), build_(std::move(build)) {}
    GameObject* build(World& world, Scene& scene, GameObject* parent) const override {
        return build_(world, scene, parent);
    }

private:
    Build build_;
};

} // namespace lantern::test
