#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "engine/physics/Ray.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <optional>
#include <string_view>

namespace lantern {

class World;

// A perspective camera looking along its object's +Z. Viewport points run from (0, 0) at the
// bottom-left to (1, 1) at the top-right; screen points are pixels with the origin bottom-left.
// The aspect follows the screen unless code sets one. Camera space has the engine's axes (+X right,
// +Y up, +Z forward); the projection maps depth near..far to -1..1.
class Camera : public Component {
public:
    float fieldOfView = 60.0f; // vertical, degrees
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;

    float aspect() const;
    void setAspect(float aspect);
    void resetAspect();

    // The ray from the near plane through the viewport point.
    Ray viewportPointToRay(const Vec2& viewport) const;
    Ray screenPointToRay(const Vec2& pixels) const;
    // x, y in viewport (or screen) coordinates; z is the distance in front of the camera
    // (negative behind it).
    Vec3 worldToViewportPoint(const Vec3& world) const;
    Vec3 worldToScreenPoint(const Vec3& world) const;

    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;

    // The first live camera on a live object tagged "MainCamera", or null.
    static Camera* main(const World& world);

    static void reflect(TypeBuilder<Camera>& t) {
        t.field("fieldOfView", &Camera::fieldOfView)
            .field("nearClipPlane", &Camera::nearClipPlane)
            .field("farClipPlane", &Camera::farClipPlane);
    }

private:
    // The values in use: the fields, or for a bad field (logged once) a sane stand-in.
    struct Lens {
        float fieldOfView;
        float nearClipPlane;
        float farClipPlane;
        float aspect;
    };
    Lens lens() const;
    float checked(std::string_view field, float value, bool good, std::string_view rule,
                  float fallback) const;

    std::optional<float> aspect_;
    mutable ReportOnce reported_;
};

} // namespace lantern
