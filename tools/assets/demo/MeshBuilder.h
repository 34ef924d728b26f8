#pragma once

// Builds low-poly, flat-shaded meshes from simple solids (boxes, prisms and cones, spheres,
// flat polygons), placed by a current transform. Shapes are described in the engine's space
// (Y up, +Z forward, X right); the glTF primitive it gives is mirrored through X, as glTF is
// right-handed and the model reader mirrors it back, with each triangle wound counter-clockwise
// seen from outside. Texture coordinates are metres along the face divided by `uvScale`, so a
// texture repeats at the same size on every face whatever its shape; as textures are sampled
// clamped, a box face is cut at each repeat, and other faces should span one repeat at most.

#include "tools/assets/GltfWriter.h"

#include <array>
#include <vector>

namespace lantern::tools {

using V3 = std::array<float, 3>;

// The placement scale that undoes an object's scale, so shapes under it are drawn in metres.
inline V3 unscale(V3 objectScale) {
    return {1 / objectScale[0], 1 / objectScale[1], 1 / objectScale[2]};
}

class MeshBuilder {
public:
    // The placement of shapes that follow: moved to `origin`, turned by Euler angles in degrees
    // (Z, then X, then Y, as the engine's rotations), scaled by `scale`.
    void place(V3 origin, V3 degrees = {0, 0, 0}, V3 scale = {1, 1, 1});
    void setUvScale(float metres) { uvScale_ = metres; }

    // A box of `size` centred at `centre` (in the placement's space).
    void box(V3 centre, V3 size);
    // A prism or frustum along +Y from `base`: `sides` faces, radii at the bottom and top
    // (a top of 0 makes a cone), capped at both ends.
    void cylinder(V3 base, float radius, float height, int sides, float topRadius = -1, float turn = 0);
    // A faceted sphere: `rings` bands from pole to pole, `sides` around.
    void sphere(V3 centre, float radius, int rings, int sides);
    // A flat polygon, both sides visible (wings, blades, flags): points in order round its edge.
    void panel(const std::vector<V3>& points);
    // One face: points in order round it, counter-clockwise about its outward normal by the
    // right-hand rule.
    void face(const std::vector<V3>& points);

    bool empty() const { return primitive_.indices.empty(); }
    GltfPrimitive primitive(int material) const;

private:
    using Uv = std::array<float, 2>;
    void tile(const std::vector<V3>& local, const std::vector<Uv>& uvs, Uv low, Uv high);
    void emit(const std::vector<V3>& local, const std::vector<Uv>& uvs);
    V3 apply(V3 p) const;
    V3 turn(V3 v) const;

    std::array<V3, 3> axes_{{{1, 0, 0}, {0, 1, 0}, {0, 0, 1}}}; // the placement's turned, scaled axes
    V3 origin_{0, 0, 0};
    float uvScale_ = 1.0f;
    GltfPrimitive primitive_;
};

} // namespace lantern::tools
