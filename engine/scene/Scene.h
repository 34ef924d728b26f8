#pragma once

#include <memory>
#include <string>
#include <vector>

namespace lantern {

class GameObject;

// A loaded scene: its place in the scene list and its root objects in file order. The scene of
// survivors (objects kept across loads) has build index -1.
struct Scene {
    std::string name;
    int buildIndex = -1;
    std::vector<std::unique_ptr<GameObject>> roots;
};

} // namespace lantern
