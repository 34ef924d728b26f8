#pragma once

#include "engine/core/Math.h"
#include "engine/core/Ray.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include "engine/render/RenderTexture.h"
#include "engine/scene/FieldCodec.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace lantern {

class World;

enum class CameraClearFlags { Skybox, SolidColor, Depth, Nothing };
template <> struct EnumNames<CameraClearFlags> {
    static constexpr std::string_view typeName = "clear flags";
    static constexpr std::array<std::string_view, 4> names{"Skybox", "SolidColor", "Depth", "Nothing"};
};

// A perspective camera looking along its object's +Z. Viewport points run from (0, 0) at the
// bottom-left to (1, 1) at the top-right; screen points are pixels with the origin bottom-left.
// The aspect follows the screen unless code sets one. Camera space has the engine's axes (+X right,
// +Y up, +Z forward); the projection maps depth near..far to -1..1.
//
// A live camera renders in every frame's render pass (engine/render/Graphics.h), into its target
// texture or the screen; render() renders it once at once, live or not.
class Camera : public Component {
public:
    static constexpr bool runsInEditMode = true;
    // The defaults of the lens fields, which also stand in for a value out of its range.
    static constexpr float kDefaultFieldOfView = 60.0f;     // degrees
    static constexpr float kDefaultNear = 0.3f;             // world units
    static constexpr float kDefaultFar = 1000.0f;           // world units
    static constexpr float kDefaultOrthographicSize = 5.0f; // world units

    float fieldOfView = kDefaultFieldOfView; // vertical
    float nearClipPlane = kDefaultNear;
    float farClipPlane = kDefaultFar;
    CameraClearFlags clearFlags = CameraClearFlags::Skybox;
    Color backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
    std::uint32_t cullingMask = 0xffffffffu; // layers drawn, bit n = layer n
    bool orthographic = false;
    float orthographicSize = kDefaultOrthographicSize; // half the view's height
    float depth = 0.0f;                                // lower renders first
    RenderTexturePtr targetTexture; // null: the screen; set by code (render textures are made in code)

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

    // From the transform and the lens (orthographic: a box orthographicSize high each way from
    // the centre), unless code has set them (a mirror's camera does); the reset calls go back to
    // the computed ones. A matrix with non-finite values is refused with a warning.
    Mat4 worldToCameraMatrix() const;
    Mat4 projectionMatrix() const;
    void setWorldToCameraMatrix(const Mat4& matrix);
    void resetWorldToCameraMatrix() { worldToCamera_.reset(); }
    void setProjectionMatrix(const Mat4& matrix);
    void resetProjectionMatrix() { projection_.reset(); }

    // Renders this camera once now (engine().graphics().render(*this, true)).
    void render();

    void onEnabled() override;
    void onDisabled() override;

    // The first live camera on a live object tagged "MainCamera", or null.
    static Camera* main(const World& world);

    static void reflect(TypeBuilder<Camera>& t) {
        t.describe("A camera looking along its object's +Z: renders the live renderers its culling mask "
                   "holds, into the screen or a render texture, by depth.");
        t.field("fieldOfView", &Camera::fieldOfView, "vertical field of view, degrees")
            .field("nearClipPlane", &Camera::nearClipPlane, "nearest drawn distance, world units")
            .field("farClipPlane", &Camera::farClipPlane, "farthest drawn distance, world units")
            .field("clearFlags", &Camera::clearFlags, "what fills the view before drawing")
            .field("backgroundColor", &Camera::backgroundColor, "colour the view clears to, RGBA 0..1")
            .field("cullingMask", &Camera::cullingMask, "layers drawn: bit n is layer n")
            .field("orthographic", &Camera::orthographic, "true: a parallel projection")
            .field("orthographicSize", &Camera::orthographicSize,
                   "half the view's height in world units, when orthographic")
            .field("depth", &Camera::depth, "render order: lower renders first");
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
    Mat4 computeProjection() const;
    float checked(std::string_view field, float value, bool good, std::string_view rule,
                  float fallback) const;

    // The last projection worked out and the fields it came from: every render of every camera
    // asks for it, and the fields seldom change.
    struct Projected {
        float fieldOfView = 0.0f;
        float nearClipPlane = 0.0f;
        float farClipPlane = 0.0f;
        float aspect = 0.0f;
        float orthographicSize = 0.0f;
        bool orthographic = false;
        bool valid = false;
        Mat4 matrix{1.0f};
    };

    // The last view matrix worked out, and the world placement it came from.
    struct Placed {
        Vec3 position{0.0f};
        Quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        bool valid = false;
        Mat4 matrix{1.0f};
    };

    std::optional<float> aspect_;
    mutable Projected projected_;
    mutable Placed placed_;
    std::optional<Mat4> worldToCamera_;
    std::optional<Mat4> projection_;
    mutable ReportOnce reported_;
};

} // namespace lantern
