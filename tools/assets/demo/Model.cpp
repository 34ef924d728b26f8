/*
 * Collects shapes by part and material, then writes them as one binary glTF.
 */
#include "tools/assets/demo/Model.h"

#include <algorithm>

namespace lantern::tools {

MeshBuilder& Model::with(const std::string& material, float uvScale) {
    auto it = std::find(materials_.begin(), materials_.end(), material);
    if (it == materials_.end())
        it = materials_.insert(materials_.end(), material);
    // Materials are only ever appended, so a number once given stays valid. Asking again within a
    // part returns the same builder with its shapes kept, but its placement and texture scale are
    // reset.
    MeshBuilder& builder = parts_.back().byMaterial[static_cast<int>(it - materials_.begin())];
    builder.place({0, 0, 0});
    builder.setUvScale(uvScale);
    return builder;
}

std::string Model::glb() const {
    GltfWriter w;
    // Added in list order so that the numbers used as map keys match.
    for (const std::string& material : materials_)
        w.addMaterial(material);
    std::vector<int> roots;
    for (const Part& part : parts_) {
        std::vector<GltfPrimitive> primitives;
        for (const auto& [material, builder] : part.byMaterial)
            if (!builder.empty())
                primitives.push_back(builder.primitive(material));
        // A part without shapes gets no node, such as the first when beginPart is called straight
        // away.
        if (primitives.empty())
            continue;
        roots.push_back(w.addNode(
            GltfNode{part.name, w.addMesh(part.name, primitives), {}, {0, 0, 0}, {0, 0, 0, 1}, {1, 1, 1}}));
    }
    w.setRoots(roots);
    return w.glb();
}

} // namespace lantern::tools
