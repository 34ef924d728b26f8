#include "player/view/SceneTriangles.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <cmath>

using namespace lantern;

namespace {

constexpr int kWidth = 640;
constexpr int kHeight = 360;

// A camera at the origin looking along +Z, as Camera builds its matrices.
SceneTriangles view() {
    return SceneTriangles(
        Mat4(1.0f),
        glm::perspectiveLH_NO(glm::radians(60.0f), static_cast<float>(kWidth) / kHeight, 0.3f, 1000.0f),
        kWidth, kHeight);
}

std::vector<MeshFace> box(const Vec3& position, const Vec3& size) {
    std::vector<MeshFace> faces;
    shapes::appendBox(glm::translate(Mat4(1.0f), position), Vec3(0.0f), size, faces);
    return faces;
}

const SceneTriangles::Shade kGrey = [](const Vec3&, const Vec3&) { return Color(0.5f, 0.5f, 0.5f, 1.0f); };

} // namespace

TEST(SceneTriangles, BoxInFrontIsDrawnAroundTheCentreAndOnlyItsFrontFaces) {
    SceneTriangles triangles = view();
    triangles.add(box({0.0f, 0.0f, 5.0f}, Vec3(1.0f)), kGrey);
    // Seen straight on, only the face toward the camera is drawn.
    ASSERT_GT(triangles.triangleCount(), 0u);
    for (const SDL_Vertex& v : triangles.vertices()) {
        EXPECT_NEAR(v.position.x, kWidth / 2.0f, 60.0f);
        EXPECT_NEAR(v.position.y, kHeight / 2.0f, 60.0f);
    }
    SceneTriangles front = view();
    front.add(box({0.0f, 0.0f, 5.0f}, Vec3(1.0f))[4], kGrey); // the -Z face, toward the eye
    EXPECT_EQ(front.triangleCount(), triangles.triangleCount());
}

TEST(SceneTriangles, BoxBehindTheCameraDrawsNothing) {
    for (const Vec3& at : {Vec3(0.0f, 0.0f, -5.0f), Vec3(0.0f, 0.0f, -0.5f), Vec3(3.0f, 0.0f, -2.0f)}) {
        SceneTriangles triangles = view();
        triangles.add(box(at, Vec3(0.6f)), kGrey);
        EXPECT_EQ(triangles.triangleCount(), 0u) << at.x << ' ' << at.z;
    }
}

TEST(SceneTriangles, FloorReachingBehindTheCameraIsCutAtTheNearPlane) {
    // A floor under the eye from 10 units behind to 10 in front: what is behind must not fold over
    // to the top of the screen (a point behind the eye projects mirrored, above the horizon).
    SceneTriangles triangles = view();
    triangles.add(box({0.0f, -1.5f, 0.0f}, {20.0f, 1.0f, 20.0f}), kGrey);
    ASSERT_GT(triangles.triangleCount(), 0u);
    float lowest = 0.0f;
    for (const SDL_Vertex& v : triangles.vertices()) {
        ASSERT_TRUE(std::isfinite(v.position.x) && std::isfinite(v.position.y));
        EXPECT_GE(v.position.y, kHeight / 2.0f);                          // below the horizon
        EXPECT_LE(std::abs(v.position.x - kWidth / 2.0f), kWidth * 2.5f); // inside the guard band
        lowest = std::max(lowest, v.position.y);
    }
    EXPECT_GE(lowest, static_cast<float>(kHeight)); // reaches the bottom edge
}

TEST(SceneTriangles, SortsFarthestFirst) {
    SceneTriangles triangles = view();
    const SceneTriangles::Shade near = [](const Vec3&, const Vec3&) { return Color(1.0f); };
    triangles.add(box({0.0f, 0.0f, 3.0f}, Vec3(0.5f)), near);
    triangles.add(box({0.0f, 0.0f, 9.0f}, Vec3(0.5f)), kGrey);
    triangles.sortBackToFront();
    const auto vertices = triangles.vertices();
    ASSERT_FALSE(vertices.empty());
    EXPECT_EQ(vertices.front().color.r, 128); // the far grey box first
    EXPECT_EQ(vertices.back().color.r, 255);
}

TEST(ClipSpace, KeepsOnlyWhatIsInFrontOfTheNearPlane) {
    // A triangle with one corner behind the eye (w < 0): the cut vertices lie on the near plane.
    const std::vector<ClipVertex> polygon{{{0.0f, 0.0f, 1.0f, 2.0f}, Color(1.0f)},
                                          {{0.5f, 0.0f, 1.0f, 2.0f}, Color(1.0f)},
                                          {{0.0f, 0.0f, -3.0f, -1.0f}, Color(0.0f)}};
    const auto kept = clipPolygon(polygon);
    ASSERT_EQ(kept.size(), 4u);
    for (const ClipVertex& v : kept) {
        EXPECT_GE(v.position.z + v.position.w, -1e-5f);
        EXPECT_GT(v.position.w, 0.0f);
    }
    EXPECT_TRUE(
        clipPolygon({{{0, 0, -3, -1}, Color(0)}, {{1, 0, -3, -1}, Color(0)}, {{0, 1, -3, -1}, Color(0)}})
            .empty());
    EXPECT_TRUE(clipPolygon({{{NAN, 0, 1, 2}, Color(0)}, {{1, 0, 1, 2}, Color(0)}, {{0, 1, 1, 2}, Color(0)}})
                    .empty());
}
