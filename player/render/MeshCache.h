#pragma once

#include "engine/assets/MeshData.h"
#include "player/render/GpuMesh.h"

#include <memory>
#include <unordered_map>

namespace lantern {

// Meshes on the GPU, uploaded on first use and released by releaseUnused() once nothing holds
// their mesh data any more.
class MeshCache {
public:
    // Null for an empty mesh.
    const GpuMesh* mesh(const MeshPtr& data);
    void releaseUnused();
    std::size_t size() const { return meshes_.size(); }

private:
    struct Entry {
        std::weak_ptr<const MeshData> data;
        std::unique_ptr<GpuMesh> mesh; // null: nothing to draw
    };
    std::unordered_map<const MeshData*, Entry> meshes_;
    std::uint32_t nextId_ = 1;
};

} // namespace lantern
