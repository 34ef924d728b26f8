#pragma once

#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cstdint>
#include <string>

namespace lantern {

class Camera;

// One camera render, as tests, dumps and the window see it.
struct RenderRecord {
    std::int64_t frame = 0;
    std::string camera;  // object path of the camera
    Ref<Camera> source;  // the camera itself, while it exists (a renderer replays the frame)
    std::string target;  // render texture name; "" for the screen
    Vec3 position{0.0f}; // camera world position during the render
    Quat rotation{1.0f, 0.0f, 0.0f, 0.0f}; // camera world rotation
    Mat4 worldToCamera{1.0f};              // the matrices in use
    Mat4 projection{1.0f};
    std::uint32_t cullingMask = 0;
    bool invertCulling = false;
    int pixelLightCount = 0;
    int renderers = 0;   // live renderers the culling mask let through
    bool manual = false; // Camera::render, not the frame's pass

    // The camera's world rotation in degrees (worked out when asked: most records are never read).
    Vec3 eulerAngles() const { return rotationToEuler(rotation); }
};

} // namespace lantern
