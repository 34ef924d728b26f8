#pragma once

#include "engine/core/Math.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace lantern {

// An axis-aligned box in local space, world units.
struct Bounds {
    Vec3 min{0.0f};
    Vec3 max{0.0f};
    Vec3 center() const { return 0.5f * (min + max); }
    Vec3 size() const { return max - min; }
};

// The smallest box holding every point; an empty box at the origin for none.
Bounds boundsOf(const std::vector<Vec3>& points);
// The axis-aligned box holding `box` once moved by `transform` (its eight corners moved).
Bounds transformBounds(const Bounds& box, const Mat4& transform);

// A triangle mesh as the renderer draws it and game code reads it: one vertex stream (positions,
// normals and texture coordinates of equal length) and triangle lists, one sub-mesh per material
// slot of the renderer that shows it. A triangle (a, b, c) faces the side that cross(b - a, c - a)
// points to: wound clockwise as seen from its front, in the engine's left-handed space.
struct MeshData {
    struct SubMesh {
        std::uint32_t firstIndex = 0; // into indices
        std::uint32_t indexCount = 0; // a multiple of 3
        int materialSlot = 0;         // index into the renderer's materials
    };
    std::vector<Vec3> positions;
    std::vector<Vec3> normals; // unit length, one per position
    std::vector<Vec2> uvs;     // one per position; (0, 0) is the image's top left
    std::vector<std::uint32_t> indices;
    std::vector<SubMesh> subMeshes;
    Bounds bounds;
};

using MeshPtr = std::shared_ptr<const MeshData>;

} // namespace lantern
