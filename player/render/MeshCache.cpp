/*
 * Keys GPU meshes by the address of their data, with a weak pointer beside each to tell whether
 * that address still belongs to the same data.
 */
#include "player/render/MeshCache.h"

namespace lantern {

const GpuMesh* MeshCache::mesh(const MeshPtr& data) {
    if (!data)
        return nullptr;
    auto it = meshes_.find(data.get());
    // A mesh freed while another took its address is uploaded anew.
    if (it != meshes_.end() && !it->second.data.expired())
        return it->second.mesh.get();
    // Data with nothing to draw gets an entry too, so it is not processed again.
    Entry entry{data, nullptr};
    if (!data->indices.empty() && !data->positions.empty()) {
        entry.mesh = std::make_unique<GpuMesh>(*data, nextId_++);
        if (entry.mesh->subMeshes().empty())
            entry.mesh.reset();
    }
    return meshes_.insert_or_assign(data.get(), std::move(entry)).first->second.mesh.get();
}

void MeshCache::releaseUnused() {
    std::erase_if(meshes_, [](const auto& entry) { return entry.second.data.expired(); });
}

} // namespace lantern
