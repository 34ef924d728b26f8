#pragma once

#include "engine/core/Math.h"
#include "player/view/ClipSpace.h"
#include "player/view/ShapeMesh.h"

#include <SDL.h>

#include <cstddef>
#include <functional>
#include <vector>

namespace lantern {

// The triangles of one camera's view, ready for SDL_RenderGeometry: faces are culled when they
// face away, cut into a grid so that lighting (worked out at the grid's corners) can vary across a
// large face (finer near the eye, where a spot light's rim is large on screen), clipped to the
// view and projected to pixels, then sorted back to front (the software renderer has no depth
// buffer, so nearer triangles must be drawn last).
class SceneTriangles {
public:
    // Colour of a surface at a world position with a world normal.
    using Shade = std::function<Color(const Vec3& position, const Vec3& normal)>;

    // Grid cells are about this fraction of their distance from the eye (about 45 pixels at a
    // 60 degree lens on a 1080-pixel screen), within these bounds (world units).
    static constexpr float kCellPerDistance = 0.05f;
    static constexpr float kSmallestCell = 0.02f;
    static constexpr float kLargestCell = 2.0f;
    static constexpr int kMaxCellsPerSide = 160;
    static constexpr std::size_t kMaxTriangles = 200000; // a frame's cap; faces past it are left out

    SceneTriangles(const Mat4& worldToCamera, const Mat4& projection, int width, int height);

    void add(const MeshFace& face, const Shade& shade);
    void add(const std::vector<MeshFace>& faces, const Shade& shade);
    // Farthest first.
    void sortBackToFront();

    std::size_t triangleCount() const { return triangles_.size(); }
    // Whether faces were left out at the cap.
    bool capped() const { return capped_; }
    // Three vertices per triangle, in drawing order.
    std::vector<SDL_Vertex> vertices() const;

private:
    struct Triangle {
        std::array<SDL_Vertex, 3> corners;
        float depth; // camera-space distance along the view, for sorting
    };
    bool facesCamera(const MeshFace& face) const;
    // Grid lines (0..1) along `edge` from `origin`, closer together where the face is nearer the eye.
    std::vector<float> gridLines(const Vec3& origin, const Vec3& edge, const Vec3& across) const;
    void addPolygon(const std::vector<Vec3>& world, const std::vector<Color>& colors);

    Mat4 worldToCamera_;
    Mat4 viewProjection_;
    Vec3 eye_;
    bool orthographic_;
    int width_;
    int height_;
    bool capped_ = false;
    std::vector<Triangle> triangles_;
};

} // namespace lantern
