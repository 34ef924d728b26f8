/*
 * Turns a camera's fields and its object's placement into view and projection matrices, viewport
 * rays and projected points. The lens values pass through one range check that swaps a bad field
 * for a fallback, and rays, points and the computed projection all start from that result.
 * Matrices set by code take precedence over the computed ones, which are cached against the inputs
 * they came from. The const methods share mutable state, namely the two caches and the record of
 * problems already reported. Enabling and disabling the component adds it to and removes it from
 * the graphics service.
 */
#include "engine/render/Camera.h"

#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/render/Graphics.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {

// Points on the camera's own plane project as if this far in front (world units), so that
// projecting never divides by zero.
constexpr float kSmallestDepth = 1e-6f;

// A matrix set by code is taken as it is, but one holding NaN or infinities would poison every
// point projected with it; it is refused and the computed one stays.
bool finiteMatrix(const Mat4& m) {
    // GLM indexes by column, then row. One bad entry among the sixteen is enough to refuse the
    // matrix.
    for (int c = 0; c < 4; ++c)
        for (int r = 0; r < 4; ++r)
            if (!std::isfinite(m[c][r]))
                return false;
    return true;
}

} // namespace

float Camera::aspect() const {
    if (aspect_)
        return *aspect_;
    const Screen& screen = service<Screen>();
    // Both sizes become floats before dividing: 1920 by 1080 gives about 1.78, where integer
    // division would give 1.
    return static_cast<float>(screen.width()) / static_cast<float>(screen.height());
}

void Camera::setAspect(float aspect) {
    // A refused value leaves the aspect as it was, whether set earlier or following the screen.
    // The finite test is needed as well, since NaN would pass the second comparison.
    if (!std::isfinite(aspect) || aspect <= 0.0f) {
        log().warning("Camera on '{}': aspect {} refused; it must be a positive number.", gameObject().path(),
                      formatFloat(aspect));
        return;
    }
    aspect_ = aspect;
}

void Camera::resetAspect() {
    aspect_.reset();
}

// The caller does the range test and passes its result as good. The field itself is never
// overwritten, so the bad value stays visible and is tested again on the next call.
float Camera::checked(std::string_view field, float value, bool good, std::string_view rule,
                      float fallback) const {
    if (good) {
        // A good value clears the field's report, so if it goes bad again later that is logged
        // anew.
        reported_.clear(field);
        return value;
    }
    reportProblemOnce(*this, reported_, field, Outcome::Fallback, "{} {} is out of range ({}); using {}",
                      field, formatFloat(value), rule, formatFloat(fallback));
    return fallback;
}

Camera::Lens Camera::lens() const {
    Lens used{};
    // Comparisons are false for NaN, so NaN takes the fallback too.
    used.fieldOfView = checked("fieldOfView", fieldOfView, fieldOfView > 0.0f && fieldOfView < 180.0f,
                               "above 0 and below 180 degrees", kDefaultFieldOfView);
    // Settled before the far plane, whose test and fallback both depend on the near value in use.
    used.nearClipPlane =
        checked("nearClipPlane", nearClipPlane, nearClipPlane > 0.0f && std::isfinite(nearClipPlane),
                "above 0", kDefaultNear);
    // The fallback must itself lie beyond the near plane: near 0.3 gives 1000, but near 2000 gives
    // 4000.
    const float farFallback = kDefaultFar > used.nearClipPlane ? kDefaultFar : used.nearClipPlane * 2.0f;
    used.farClipPlane = checked("farClipPlane", farClipPlane,
                                farClipPlane > used.nearClipPlane && std::isfinite(farClipPlane),
                                "beyond the near clip plane", farFallback);
    used.aspect = aspect();
    return used;
}

Ray Camera::viewportPointToRay(const Vec2& viewport) const {
    const Lens used = lens();
    Vec2 point = viewport;
    if (!std::isfinite(point.x) || !std::isfinite(point.y)) {
        if (reported_.first("point"))
            log().warning("Camera on '{}': ray through a non-finite viewport point; using the centre.",
                          gameObject().path());
        point = Vec2(0.5f);
    }
    const float tanHalf = std::tan(glm::radians(used.fieldOfView) * 0.5f);
    // Maps 0..1 to -1..1, so the centre (0.5, 0.5) becomes (0, 0). With a 90 degree field of view
    // and aspect 2, the corner (1, 1) goes through (2, 1, 1).
    const Vec2 ndc = point * 2.0f - 1.0f;
    // Where the ray crosses the camera-space plane z = 1.
    const Vec3 through(ndc.x * tanHalf * used.aspect, ndc.y * tanHalf, 1.0f);
    // Scaled down before normalising, so that far-off points cannot overflow the length.
    const float largest = std::max({std::abs(through.x), std::abs(through.y), 1.0f});
    // Dividing all three parts by the same positive number keeps the direction; the 1 in the
    // maximum keeps the divisor from being zero.
    const Vec3 direction = glm::normalize(through / largest);

    const Quat rotation = transform().rotation();
    const Vec3 position = transform().position();
    Ray ray;
    // Uses the point at z = 1, not the unit direction: scaled by the near distance, its depth is
    // exactly the near plane's, even towards the corners.
    ray.origin = position + rotation * (through * used.nearClipPlane);
    ray.direction = rotation * direction;
    if (!isFinite(ray.origin) || !isFinite(ray.direction)) {
        if (reported_.first("ray"))
            log().warning("Camera on '{}': ray through viewport point ({}, {}) out of range; using forward.",
                          gameObject().path(), formatFloat(viewport.x), formatFloat(viewport.y));
        ray.direction = rotation * axes::forward;
        ray.origin = position + ray.direction * used.nearClipPlane;
    }
    return ray;
}

Ray Camera::screenPointToRay(const Vec2& pixels) const {
    const Screen& screen = service<Screen>();
    return viewportPointToRay(pixels /
                              Vec2(static_cast<float>(screen.width()), static_cast<float>(screen.height())));
}

Vec3 Camera::worldToViewportPoint(const Vec3& world) const {
    const Lens used = lens();
    const Vec3 local = glm::inverse(transform().rotation()) * (world - transform().position());
    // Keeps the sign, so a point just behind the camera stays behind it.
    const float depth = std::abs(local.z) < kSmallestDepth ? std::copysign(kSmallestDepth, local.z) : local.z;
    const float tanHalf = std::tan(glm::radians(used.fieldOfView) * 0.5f);
    const float x = local.x / (depth * tanHalf * used.aspect);
    const float y = local.y / (depth * tanHalf);
    // Only the division uses the adjusted depth; z returns the real one. At 90 degrees, a point 1
    // up and 2 ahead has y = 0.5 and lands at 0.75.
    return Vec3(0.5f + 0.5f * x, 0.5f + 0.5f * y, local.z);
}

Vec3 Camera::worldToScreenPoint(const Vec3& world) const {
    const Vec3 viewport = worldToViewportPoint(world);
    const Screen& screen = service<Screen>();
    return Vec3(viewport.x * static_cast<float>(screen.width()),
                viewport.y * static_cast<float>(screen.height()), viewport.z);
}

Mat4 Camera::worldToCameraMatrix() const {
    if (worldToCamera_)
        return *worldToCamera_;
    // Every render of every camera asks for it, and most cameras hold still for many frames.
    const Vec3 position = transform().position();
    const Quat rotation = transform().rotation();
    Placed& p = placed_;
    if (p.valid && p.position == position && p.rotation == rotation)
        return p.matrix;
    // The inverse rotation, then the position brought into it: R^-1 x translate(-p) without the
    // full product.
    Mat4 out = glm::mat4_cast(glm::inverse(rotation));
    // Reads the rotation columns before filling the fourth. An unrotated camera at (0, 0, 5) gets
    // the translation (0, 0, -5), which brings its own position to the origin.
    out[3] = Vec4(-(glm::mat3(out) * position), 1.0f);
    p = Placed{position, rotation, true, out};
    return out;
}

Mat4 Camera::projectionMatrix() const {
    if (projection_)
        return *projection_;
    // Compared as given: a NaN field never matches, so it is checked (and reported) each time.
    const float aspectNow = aspect();
    Projected& p = projected_;
    // The raw fields are the key, so a change to any of them, to the screen's shape or to a set
    // aspect causes a fresh computation.
    if (p.valid && p.fieldOfView == fieldOfView && p.nearClipPlane == nearClipPlane &&
        p.farClipPlane == farClipPlane && p.aspect == aspectNow && p.orthographic == orthographic &&
        p.orthographicSize == orthographicSize)
        return p.matrix;
    p = Projected{fieldOfView,      nearClipPlane, farClipPlane, aspectNow,
                  orthographicSize, orthographic,  true,         computeProjection()};
    return p.matrix;
}

Mat4 Camera::computeProjection() const {
    const Lens used = lens();
    if (orthographic) {
        const float size = checked("orthographicSize", orthographicSize,
                                   orthographicSize > 0.0f && std::isfinite(orthographicSize), "above 0",
                                   kDefaultOrthographicSize);
        // Size is half the height: 5 with aspect 2 gives a box 20 wide and 10 high.
        return glm::orthoLH_NO(-size * used.aspect, size * used.aspect, -size, size, used.nearClipPlane,
                               used.farClipPlane);
    }
    return glm::perspectiveLH_NO(glm::radians(used.fieldOfView), used.aspect, used.nearClipPlane,
                                 used.farClipPlane);
}

Camera* Camera::main(const World& world) {
    // A tagged object without a live camera is passed over and the search goes on, so the order of
    // the tag lookup decides between several.
    for (GameObject* object : world.findAllWithTag("MainCamera"))
        for (const auto& component : object->components())
            if (auto* camera = dynamic_cast<Camera*>(component.get()); camera && camera->live())
                return camera;
    return nullptr;
}

void Camera::setWorldToCameraMatrix(const Mat4& matrix) {
    // Refusing leaves any matrix set earlier in force.
    if (!finiteMatrix(matrix)) {
        log().warning("Camera on '{}': world-to-camera matrix with non-finite values refused.",
                      gameObject().path());
        return;
    }
    worldToCamera_ = matrix;
}

void Camera::setProjectionMatrix(const Mat4& matrix) {
    if (!finiteMatrix(matrix)) {
        log().warning("Camera on '{}': projection matrix with non-finite values refused.",
                      gameObject().path());
        return;
    }
    // From here the lens fields no longer affect projectionMatrix(), until the reset call.
    projection_ = matrix;
}

void Camera::render() {
    service<Graphics>().render(*this, true);
}

void Camera::onEnabled() {
    service<Graphics>().addCamera(*this);
}

void Camera::onDisabled() {
    service<Graphics>().removeCamera(*this);
}

} // namespace lantern
