#pragma once

// Math types and the engine's conventions, all on GLM.
//
// - World space is Y-up and left-handed in the sense that +Z is forward and +X is right:
//   forward = (0, 0, 1), right = (1, 0, 0), up = (0, 1, 0). GLM itself is convention-free for
//   vectors; only lookRotation below and the camera matrices (later) fix the handedness.
// - Rotations are unit quaternions (glm::quat, stored x, y, z, w with GLM_FORCE_XYZW_ONLY; note
//   that glm::quat's constructor takes w first: glm::quat(w, x, y, z)).
// - Angles in data and in game code are degrees. Euler angles are (pitch about X, yaw about Y,
//   roll about Z) and compose as yaw * pitch * roll: roll is applied first, then pitch, then yaw
//   about world Y outermost.
// - lookRotation(dir, up) returns the rotation that turns +Z onto dir with +Y as close to up as
//   possible.

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

#include <cmath>

namespace lantern {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Vec4 = glm::vec4;
using Quat = glm::quat;
using Mat4 = glm::mat4;

namespace axes {
inline constexpr Vec3 forward{0.0f, 0.0f, 1.0f};
inline constexpr Vec3 right{1.0f, 0.0f, 0.0f};
inline constexpr Vec3 up{0.0f, 1.0f, 0.0f};
} // namespace axes

inline Quat identityRotation() {
    return Quat(1.0f, 0.0f, 0.0f, 0.0f);
}

// Degrees (pitch, yaw, roll) to a rotation: yaw * pitch * roll.
Quat eulerToRotation(const Vec3& degrees);
// The inverse of eulerToRotation, each angle in [0, 360).
Vec3 rotationToEuler(const Quat& rotation);
// Rotation turning +Z onto direction with +Y toward up. A zero direction gives the identity.
Quat lookRotation(const Vec3& direction, const Vec3& up = axes::up);
// Spherical interpolation along the shorter arc; t is clamped to [0, 1].
Quat slerpClamped(const Quat& from, const Quat& to, float t);
// Turning toward a direction, as every turning behaviour does it: the wanted rotation looks along
// direction with world up as up, and the result is the spherical interpolation from current
// toward it by factor (speed x frame time), clamped to at most 1. A zero (or non-finite)
// direction has no wanted rotation, so current is kept.
Quat turnToward(const Quat& current, const Vec3& direction, float factor);
// current moved straight toward target by at most maxDistance, landing exactly on target when it
// is nearer than that.
Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance);
// Critically damped smoothing of current toward target: smoothTime is roughly the time (seconds)
// to get there, velocity the state kept between calls, maxSpeed a limit in units per second.
// dt 0 leaves current (and velocity) as they are; the result never overshoots the target.
Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed = INFINITY);
// Normalised linear interpolation along the shorter arc; t is clamped to [0, 1].
Quat nlerpClamped(const Quat& from, const Quat& to, float t);
// Angle between two rotations in degrees.
float angleBetween(const Quat& a, const Quat& b);

bool isFinite(const Vec3& v);
bool isFinite(const Quat& q);

} // namespace lantern

namespace lantern {
// Colours are linear RGBA, each channel 0..1.
using Color = glm::vec4;
namespace colors {
inline constexpr Color white{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color black{0.0f, 0.0f, 0.0f, 1.0f};
} // namespace colors
} // namespace lantern
