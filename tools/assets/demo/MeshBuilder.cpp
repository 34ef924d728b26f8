/*
 * Turns simple solids into the triangles of one glTF primitive. Each solid is split into flat
 * polygons in local coordinates; face works out texture coordinates there, then passes the polygon
 * on whole or has tile cut it at the texture's repeats. Either way emit places the corners, finds
 * one normal, mirrors X and appends vertices and indices. The placement and texture scale are read
 * as each face is added, so they must be set before the shape they are meant for.
 */
#include "tools/assets/demo/MeshBuilder.h"

#include <algorithm>
#include <cmath>

namespace lantern::tools {

namespace {

constexpr float kPi = 3.14159265f;

V3 sub(V3 a, V3 b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
V3 add(V3 a, V3 b) {
    return {a[0] + b[0], a[1] + b[1], a[2] + b[2]};
}
V3 times(V3 a, float k) {
    return {a[0] * k, a[1] * k, a[2] * k};
}
float dot(V3 a, V3 b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
V3 cross(V3 a, V3 b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
// A zero vector stays zero rather than dividing by zero; emit relies on this to recognise a face
// without area.
V3 unit(V3 a) {
    const float length = std::sqrt(dot(a, a));
    return length > 0 ? times(a, 1 / length) : a;
}

// Rotations about one axis, applied to a vector, angles in degrees.
V3 aboutX(V3 v, float d) {
    const float c = std::cos(d * kPi / 180), s = std::sin(d * kPi / 180);
    return {v[0], v[1] * c - v[2] * s, v[1] * s + v[2] * c};
}
// Keeps the sense of the other two: 90 degrees takes +Z to +X here, as aboutX takes +Y to +Z and
// aboutZ takes +X to +Y.
V3 aboutY(V3 v, float d) {
    const float c = std::cos(d * kPi / 180), s = std::sin(d * kPi / 180);
    return {v[0] * c + v[2] * s, v[1], -v[0] * s + v[2] * c};
}
V3 aboutZ(V3 v, float d) {
    const float c = std::cos(d * kPi / 180), s = std::sin(d * kPi / 180);
    return {v[0] * c - v[1] * s, v[0] * s + v[1] * c, v[2]};
}

} // namespace

// Replaces the last placement rather than adding to it. Faces already emitted don't move, as their
// stored positions are final.
void MeshBuilder::place(V3 origin, V3 degrees, V3 scale) {
    origin_ = origin;
    for (int i = 0; i < 3; ++i) {
        V3 axis{0, 0, 0};
        axis[static_cast<std::size_t>(i)] = scale[static_cast<std::size_t>(i)];
        // Scale goes in before the turns, so it stretches along the shape's own axes. With degrees
        // {0, 90, 0} and scale {2, 1, 1} the first axis becomes about {0, 0, -2}: local x = 1
        // lands two units along -Z.
        axes_[static_cast<std::size_t>(i)] = aboutY(aboutX(aboutZ(axis, degrees[2]), degrees[0]), degrees[1]);
    }
}

V3 MeshBuilder::turn(V3 v) const {
    return add(add(times(axes_[0], v[0]), times(axes_[1], v[1])), times(axes_[2], v[2]));
}

V3 MeshBuilder::apply(V3 p) const {
    return add(origin_, turn(p));
}

void MeshBuilder::face(const std::vector<V3>& local) {
    if (local.size() < 3)
        return;
    // Texture coordinates from the face's plane before placing, so a placement's scale that undoes
    // the object's keeps the texture's size in metres: u along the first edge, v across it.
    const V3 u = unit(sub(local[1], local[0]));
    // The face's unit normal crossed with u: in the plane, square to the first edge, towards the
    // third corner. The first three points must not lie in one line, or there is no normal to
    // build it from.
    const V3 v = cross(unit(cross(sub(local[1], local[0]), sub(local[2], local[0]))), u);
    std::vector<Uv> uvs;
    Uv low{1e9f, 1e9f}, high{-1e9f, -1e9f};
    for (const V3& p : local) {
        const V3 d = sub(p, local[0]);
        // The across part is negated because a glTF texture's v grows downwards. With uvScale 2, a
        // point 3 units along the first edge and 1 across gets {1.5, -0.5}.
        const Uv uv{dot(d, u) / uvScale_, -dot(d, v) / uvScale_};
        uvs.push_back(uv);
        for (int k = 0; k < 2; ++k) {
            low[k] = std::min(low[k], uv[k]);
            high[k] = std::max(high[k], uv[k]);
        }
    }
    // In a parallelogram both pairs of opposite corners have the same sum; the squared gap of
    // 1e-10 allows about 0.00001 units. The test matters because tile rebuilds the face from
    // corners 0, 1 and 3 alone.
    const bool parallelogram =
        local.size() == 4 && std::abs(dot(sub(add(local[0], local[2]), add(local[1], local[3])),
                                          sub(add(local[0], local[2]), add(local[1], local[3])))) < 1e-10f;
    // The slack of 0.001 keeps a face of exactly one repeat from being cut because of rounding.
    if (parallelogram && (high[0] - low[0] > 1.001f || high[1] - low[1] > 1.001f)) {
        tile(local, uvs, low, high);
        return;
    }
    // Half a repeat of height gives v from -0.5 to 0; the floor of the low end is -1, so v becomes
    // 0.5 to 1.
    for (Uv& uv : uvs) // the coordinates start in the texture's first repeat
        uv = {uv[0] - std::floor(low[0]), uv[1] - std::floor(low[1])};
    emit(local, uvs);
}

// Textures are sampled clamped to their edges, so a face larger than one repeat of its texture is
// cut at every whole repeat into cells, each mapping the texture once (whole or in part).
void MeshBuilder::tile(const std::vector<V3>& local, const std::vector<Uv>& uvs, Uv low, Uv high) {
    // Position as an affine function of the texture coordinates, from corners 0, 1 and 3.
    const float a = uvs[1][0] - uvs[0][0], b = uvs[3][0] - uvs[0][0];
    const float c = uvs[1][1] - uvs[0][1], d = uvs[3][1] - uvs[0][1];
    const float det = a * d - b * c;
    const V3 e1 = sub(local[1], local[0]), e3 = sub(local[3], local[0]);
    // Solves du = a*s + b*t and dv = c*s + d*t for s and t, the shares of edges e1 and e3 to walk
    // from corner 0.
    const auto at = [&](float pu, float pv) {
        const float du = pu - uvs[0][0], dv = pv - uvs[0][1];
        const float s = (d * du - b * dv) / det, t = (-c * du + a * dv) / det;
        return add(local[0], add(times(e1, s), times(e3, t)));
    };
    const V3 normal = cross(e1, e3);
    for (float u0 = low[0]; u0 < high[0] - 1e-4f;) {
        // A cell ends at the next whole repeat or at the face's end: u from 0 to 2.5 gives 0-1,
        // 1-2 and 2-2.5, with cu 0, 1 and 2. Without the 1e-4, a start rounded to 0.99999 would
        // first yield a sliver up to 1.
        const float u1 = std::min(high[0], std::floor(u0 + 1e-4f) + 1), cu = std::floor(u0 + 1e-4f);
        for (float v0 = low[1]; v0 < high[1] - 1e-4f;) {
            const float v1 = std::min(high[1], std::floor(v0 + 1e-4f) + 1), cv = std::floor(v0 + 1e-4f);
            std::vector<V3> cell{at(u0, v0), at(u1, v0), at(u1, v1), at(u0, v1)};
            std::vector<Uv> cellUvs{
                {u0 - cu, v0 - cv}, {u1 - cu, v0 - cv}, {u1 - cu, v1 - cv}, {u0 - cu, v1 - cv}};
            // Corner order decides which side emit treats as outward. The cell follows rising u,
            // then rising v, and v was negated in face, so it can turn against the whole face.
            // Swapping corners 1 and 3, with their coordinates, reverses the order and moves
            // nothing.
            if (dot(cross(sub(cell[1], cell[0]), sub(cell[3], cell[0])), normal) <
                0) { // keep the face's side
                std::swap(cell[1], cell[3]);
                std::swap(cellUvs[1], cellUvs[3]);
            }
            emit(cell, cellUvs);
            v0 = v1;
        }
        u0 = u1;
    }
}

void MeshBuilder::emit(const std::vector<V3>& local, const std::vector<Uv>& uvs) {
    std::vector<V3> points;
    for (const V3& p : local)
        points.push_back(apply(p));
    // The normal from the placed corners by the right-hand rule (Newell's method, robust for any
    // convex polygon): points counter-clockwise about the outward normal.
    V3 normal{0, 0, 0};
    for (std::size_t i = 0; i < points.size(); ++i) {
        const V3& a = points[i];
        const V3& b = points[(i + 1) % points.size()];
        normal = add(normal, {(a[1] - b[1]) * (a[2] + b[2]), (a[2] - b[2]) * (a[0] + b[0]),
                              (a[0] - b[0]) * (a[1] + b[1])});
    }
    // The sum is twice the polygon's area long, so a face collapsed to a point has no direction
    // and stays zero.
    normal = unit(normal);
    if (dot(normal, normal) == 0)
        return; // a degenerate face draws nothing
    // Taken before the vertices are appended, as the indices count from here. Faces share no
    // vertices, so each keeps its own flat normal.
    const auto first = static_cast<std::uint32_t>(primitive_.positions.size());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const V3& p = points[i];
        primitive_.positions.push_back({-p[0], p[1], p[2]}); // mirrored into glTF's right-handed space
        primitive_.normals.push_back({-normal[0], normal[1], normal[2]});
        primitive_.uvs.push_back(uvs[i]);
    }
    const V3 mirrored{-normal[0], normal[1], normal[2]};
    for (std::uint32_t i = 1; i + 1 < points.size(); ++i) {
        // A fan from the first corner: four corners give 0-1-2 and 0-2-3. This fills the outline
        // correctly only if the polygon is convex.
        std::array<std::uint32_t, 3> t{first, first + i, first + i + 1};
        // Wound counter-clockwise about the normal in glTF's space, whatever order was given.
        const auto corner = [&](std::uint32_t k) {
            const auto& q = primitive_.positions[k];
            return V3{q[0], q[1], q[2]};
        };
        // Mirroring X reverses the sense of turning, so corners taken in the given order face
        // backwards until two are swapped.
        if (dot(cross(sub(corner(t[1]), corner(t[0])), sub(corner(t[2]), corner(t[0]))), mirrored) < 0)
            std::swap(t[1], t[2]);
        primitive_.indices.insert(primitive_.indices.end(), t.begin(), t.end());
    }
}

// The first edge of each upright face goes up, so u runs along Y there; on the top and bottom it
// runs along Z.
void MeshBuilder::box(V3 c, V3 s) {
    const float x0 = c[0] - s[0] / 2, x1 = c[0] + s[0] / 2, y0 = c[1] - s[1] / 2, y1 = c[1] + s[1] / 2;
    const float z0 = c[2] - s[2] / 2, z1 = c[2] + s[2] / 2;
    face({{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}); // +X
    face({{x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}}); // -X
    face({{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}); // +Y
    face({{x0, y0, z1}, {x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}}); // -Y
    face({{x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}}); // +Z
    face({{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}); // -Z
}

// The radius reaches the corners, not the flats. Four sides with radius 1 and a turn of 45 degrees
// make a square post about 1.414 wide, its sides facing along X and Z.
void MeshBuilder::cylinder(V3 base, float radius, float height, int sides, float topRadius, float turn) {
    if (topRadius < 0)
        topRadius = radius;
    const auto ring = [&](float r, float y, int i) {
        const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides) + turn * kPi / 180;
        return V3{base[0] + r * std::cos(a), base[1] + y, base[2] + r * std::sin(a)};
    };
    std::vector<V3> bottom, top;
    for (int i = 0; i < sides; ++i) {
        // At a cone's tip the two upper corners would coincide, so each side is a triangle and the
        // top cap is left out.
        if (topRadius > 0)
            face({ring(radius, 0, i), ring(topRadius, height, i), ring(topRadius, height, i + 1),
                  ring(radius, 0, i + 1)});
        else
            face({ring(radius, 0, i), ring(0, height, i), ring(radius, 0, i + 1)});
        bottom.push_back(ring(radius, 0, i)); // rising angles turn about -Y
        // Counting down from sides reverses the order, which makes this cap face up.
        top.push_back(ring(topRadius, height, sides - i));
    }
    face(bottom);
    if (topRadius > 0)
        face(top);
}

// Ring 0 is the pole at +Y and the last ring the one at -Y. At least 2 rings are needed, as a
// single band would have a pole at both edges.
void MeshBuilder::sphere(V3 c, float radius, int rings, int sides) {
    const auto point = [&](int ring, int side) {
        const float polar = kPi * static_cast<float>(ring) / static_cast<float>(rings);
        const float a = 2 * kPi * static_cast<float>(side) / static_cast<float>(sides);
        return V3{c[0] + radius * std::sin(polar) * std::cos(a), c[1] + radius * std::cos(polar),
                  c[2] + radius * std::sin(polar) * std::sin(a)};
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < sides; ++s) {
            // A quad at the upper pole would begin with an edge of no length and leave face no
            // direction for u. With 4 rings and 6 sides there are 12 triangles and 12 quads.
            if (r == 0)
                face({point(0, s), point(1, s + 1), point(1, s)});
            else if (r == rings - 1)
                face({point(r, s), point(r, s + 1), point(r + 1, s)});
            else
                face({point(r, s), point(r, s + 1), point(r + 1, s + 1), point(r + 1, s)});
        }
}

// The reversed copy has its own vertices and the opposite normal, so each side is lit for itself.
void MeshBuilder::panel(const std::vector<V3>& points) {
    face(points);
    face(std::vector<V3>(points.rbegin(), points.rend()));
}

// The number is set on a copy, so the builder can go on taking shapes.
GltfPrimitive MeshBuilder::primitive(int material) const {
    GltfPrimitive p = primitive_;
    p.material = material;
    return p;
}

} // namespace lantern::tools
