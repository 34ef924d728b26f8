/*
 * Turns the faces of one camera's view into coloured screen triangles. add() drops a face that
 * looks away, cuts a quad into a grid and shades its corners; addPolygon() then clips, projects
 * and appends to triangles_. sortBackToFront() has to run after the last add() and before
 * vertices(), which copies the list in whatever order it holds. Once the triangle cap is met,
 * capped_ stays set and later faces are ignored.
 */
#include "player/view/SceneTriangles.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {

// Distance from p to the segment a..a+d.
float distanceToSegment(const Vec3& p, const Vec3& a, const Vec3& d) {
    // A zero-length d leaves s at 0, so nothing is divided by zero and the distance is to a
    // itself.
    const float length2 = glm::dot(d, d);
    const float s = length2 > 0.0f ? std::clamp(glm::dot(p - a, d) / length2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (a + d * s));
}

Uint8 channel(float value) {
    return static_cast<Uint8>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f));
}

SDL_Color toSdl(const Color& c) {
    return {channel(c.x), channel(c.y), channel(c.z), channel(c.w)};
}

} // namespace

SceneTriangles::SceneTriangles(const Mat4& worldToCamera, const Mat4& projection, int width, int height)
    : worldToCamera_(worldToCamera), viewProjection_(projection * worldToCamera),
      // A perspective projection takes w from depth; an orthographic one leaves w at 1.
      eye_(glm::inverse(worldToCamera)[3]), orthographic_(projection[2][3] == 0.0f), width_(width),
      height_(height) {}

// Walks t from 0 to 1. Each step is 0.05 of the eye's distance to the line across the face at t,
// held between 0.02 and 2 units, then divided by the edge's length. Orthographic views have no
// such distance, so 40 * 0.05 gives the largest cell: an edge 5 long steps by 0.4 and yields 0,
// 0.4, 0.8, 1.
std::vector<float> SceneTriangles::gridLines(const Vec3& origin, const Vec3& edge, const Vec3& across) const {
    const float length = glm::length(edge);
    // The negated test also catches a NaN length; a single cell then spans the edge.
    if (!(length > 0.0f) || !std::isfinite(length))
        return {0.0f, 1.0f};
    std::vector<float> lines{0.0f};
    float t = 0.0f;
    while (t < 1.0f && lines.size() <= static_cast<std::size_t>(kMaxCellsPerSide)) {
        const float distance = orthographic_ ? kLargestCell / kCellPerDistance
                                             : distanceToSegment(eye_, origin + edge * t, across);
        t += std::clamp(distance * kCellPerDistance, kSmallestCell, kLargestCell) / length;
        lines.push_back(std::min(t, 1.0f));
    }
    if (lines.back() < 1.0f) { // too many: even cells at the most the cap allows
        lines.clear();
        for (int i = 0; i <= kMaxCellsPerSide; ++i)
            lines.push_back(static_cast<float>(i) / kMaxCellsPerSide);
    }
    return lines;
}

bool SceneTriangles::facesCamera(const MeshFace& face) const {
    const Vec3 normal = glm::mat3(worldToCamera_) * face.normal;
    // Orthographic view rays all run along z. In perspective the eye is the camera-space origin,
    // so the corner's own position is the ray to the face.
    if (orthographic_)
        return normal.z < 0.0f;
    const Vec3 corner = Vec3(worldToCamera_ * Vec4(face.corners[0], 1.0f));
    return glm::dot(normal, corner) < 0.0f;
}

void SceneTriangles::add(const std::vector<MeshFace>& faces, const Shade& shade) {
    for (const MeshFace& face : faces)
        add(face, shade);
}

void SceneTriangles::add(const MeshFace& face, const Shade& shade) {
    if (capped_ || !facesCamera(face))
        return;
    if (face.cornerCount == 3) {
        std::vector<Vec3> world(face.corners.begin(), face.corners.begin() + 3);
        std::vector<Color> colors;
        for (const Vec3& p : world)
            colors.push_back(shade(p, face.normal));
        addPolygon(world, colors);
        return;
    }
    // A grid over the quad a-b-c-d: u along a->b, v along a->d; each corner is shaded once.
    const auto& q = face.corners;
    const std::vector<float> us = gridLines(q[0], q[1] - q[0], q[3] - q[0]);
    const std::vector<float> vs = gridLines(q[0], q[3] - q[0], q[1] - q[0]);
    const int nu = static_cast<int>(us.size()) - 1;
    const int nv = static_cast<int>(vs.size()) - 1;
    // A quad gives at most 160 * 160 * 2 = 51200 triangles before clipping. A quad that would pass
    // the cap is left out whole, never drawn in part.
    if (triangles_.size() + static_cast<std::size_t>(nu * nv * 2) > kMaxTriangles) {
        capped_ = true;
        return;
    }
    std::vector<Vec3> points;
    std::vector<Color> colors;
    points.reserve(us.size() * vs.size());
    // Points are stored row by row, nu + 1 to a row, which is the layout at() indexes.
    for (float v : vs)
        for (float u : us) {
            const Vec3 p = glm::mix(glm::mix(q[0], q[1], u), glm::mix(q[3], q[2], u), v);
            points.push_back(p);
            colors.push_back(shade(p, face.normal));
        }
    auto at = [&](int i, int j) { return static_cast<std::size_t>(j * (nu + 1) + i); };
    for (int j = 0; j < nv; ++j)
        for (int i = 0; i < nu; ++i) {
            const std::size_t a = at(i, j), b = at(i + 1, j), c = at(i + 1, j + 1), d = at(i, j + 1);
            addPolygon({points[a], points[b], points[c]}, {colors[a], colors[b], colors[c]});
            addPolygon({points[a], points[c], points[d]}, {colors[a], colors[c], colors[d]});
        }
}

void SceneTriangles::addPolygon(const std::vector<Vec3>& world, const std::vector<Color>& colors) {
    std::vector<ClipVertex> polygon;
    float depth = 0.0f;
    for (std::size_t i = 0; i < world.size(); ++i) {
        polygon.push_back({viewProjection_ * Vec4(world[i], 1.0f), colors[i]});
        depth += (worldToCamera_ * Vec4(world[i], 1.0f)).z;
    }
    // The mean is taken over the unclipped corners, and all triangles of the clipped fan share it.
    depth /= static_cast<float>(world.size());
    // Clipping has to come before the projection, since a corner behind the eye has no meaningful
    // pixel position.
    const std::vector<ClipVertex> kept = clipPolygon(polygon);
    if (kept.size() < 3)
        return;
    std::vector<SDL_Vertex> screen;
    for (const ClipVertex& v : kept) {
        const Vec2 p = clipToPixels(v.position, width_, height_);
        screen.push_back({{p.x, p.y}, toSdl(v.color), {0.0f, 0.0f}});
    }
    // The clipped polygon is convex: a fan covers it.
    for (std::size_t i = 1; i + 1 < screen.size(); ++i)
        triangles_.push_back({{screen[0], screen[i], screen[i + 1]}, depth});
}

void SceneTriangles::sortBackToFront() {
    // A stable sort keeps triangles of equal depth in the order they were added.
    std::stable_sort(triangles_.begin(), triangles_.end(),
                     [](const Triangle& a, const Triangle& b) { return a.depth > b.depth; });
}

std::vector<SDL_Vertex> SceneTriangles::vertices() const {
    std::vector<SDL_Vertex> out;
    out.reserve(triangles_.size() * 3);
    for (const Triangle& t : triangles_)
        out.insert(out.end(), t.corners.begin(), t.corners.end());
    return out;
}

} // namespace lantern
