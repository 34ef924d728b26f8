#pragma once

#include "engine/core/Value.h"
#include "engine/scene/NavigationSettings.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lantern {

class GameObject;

// A loaded scene: its place in the scene list and its root objects in file order. The scene of
// survivors (objects kept across loads) has build index -1.
struct Scene {
    std::string name;
    int buildIndex = -1;
    // The file it was read from ("scenes/Scene 1.json"), for messages; empty for a scene made in
    // code.
    std::string file;
    std::vector<std::unique_ptr<GameObject>> roots;
    // The scene file's own navigation settings, in place of the project's for this scene's bake.
    std::optional<NavigationSettings> navigation;
    // The scene file's "lighting" member (ambient and fog colours, fog, the sun by object path),
    // applied to the render settings when the scene has loaded; null when absent.
    Value lighting;
};

} // namespace lantern
