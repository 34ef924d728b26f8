#pragma once

// A model of one or more named parts (glTF nodes), each a MeshBuilder per material. Materials
// are numbered in the order they are first used, which is the order of the renderer's material
// slots for the whole model (the manifest's materials of the same names).

#include "tools/assets/demo/MeshBuilder.h"

#include <map>
#include <string>
#include <vector>

namespace lantern::tools {

class Model {
public:
    explicit Model(std::string name) : name_(std::move(name)) { parts_.push_back({name_, {}}); }

    // Starts a new part; shapes that follow go to it. The first part carries the model's name.
    void beginPart(std::string name) { parts_.push_back({std::move(name), {}}); }
    // The builder of `material` in the current part, with the placement reset.
    MeshBuilder& with(const std::string& material, float uvScale = 1.0f);

    // The model as a .glb: one root node per part.
    std::string glb() const;

private:
    struct Part {
        std::string name;
        std::map<int, MeshBuilder> byMaterial; // material number -> its shapes
    };

    std::string name_;
    std::vector<std::string> materials_;
    std::vector<Part> parts_;
};

} // namespace lantern::tools
