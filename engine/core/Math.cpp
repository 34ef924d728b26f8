#include "engine/core/Math.h"

#include <algorithm>

namespace lantern {

Quat eulerToRotation(const Vec3& degrees) {
    const Vec3 r = glm::radians(degrees);
    const Quat pitch = glm::angleAxis(r.x, axes::right);
    const Quat yaw = glm::angleAxis(r.y, axes::up);
    const Quat roll = glm::angleAxis(r.z, axes::forward);
    return yaw * pitch * roll;
}

namespace {
float wrapDegrees(float d) {
    d = std::fmod(d, 360.0f);
    if (d < 0.0f)
        d += 360.0f;
    if (d >= 360.0f)
        d -= 360.0f;
    return d + 0.0f; // -0 becomes 0: dumps must not print "-0.0"
}
} // namespace

Vec3 rotationToEuler(const Quat& q) {
    // For R = Ry(yaw) * Rx(pitch) * Rz(roll): m[2][1] (row 1, column 2) = -sin(pitch), and
    // row 1's first two entries are cos(pitch) * (sin(roll), cos(roll)).
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sinPitch = std::clamp(-m[2][1], -1.0f, 1.0f);
    const float cosPitch = std::sqrt(m[0][1] * m[0][1] + m[1][1] * m[1][1]);
    // atan2 stays exact near +-90 degrees, where asin loses half the digits.
    float pitch = std::atan2(sinPitch, cosPitch);
    float yaw = 0.0f;
    float roll = 0.0f;
    // Below this cos(pitch) the yaw and roll entries are rounding noise; above it, folding roll
    // into yaw would be off by up to this many radians (0.02 degrees).
    if (cosPitch > 3e-4f) {
        yaw = std::atan2(m[2][0], m[2][2]);
        roll = std::atan2(m[0][1], m[1][1]);
    } else {
        // Gimbal lock: fold roll into yaw.
        yaw = std::atan2(-m[0][2], m[0][0]);
    }
    return {wrapDegrees(glm::degrees(pitch)), wrapDegrees(glm::degrees(yaw)),
            wrapDegrees(glm::degrees(roll))};
}

Quat lookRotation(const Vec3& direction, const Vec3& up) {
    const float length = glm::length(direction);
    if (!(length > 1e-6f))
        return identityRotation();
    const Vec3 f = direction / length;
    Vec3 r = glm::cross(up, f);
    if (glm::length(r) < 1e-6f) {
        // Looking straight along up: any right axis perpendicular to f will do.
        r = glm::cross(std::abs(f.x) < 0.9f ? axes::right : axes::forward, f);
    }
    r = glm::normalize(r);
    const Vec3 u = glm::cross(f, r);
    glm::mat3 m;
    m[0] = r;
    m[1] = u;
    m[2] = f;
    return glm::normalize(glm::quat_cast(m));
}

Quat turnToward(const Quat& current, const Vec3& direction, float factor) {
    if (!isFinite(direction) || !(glm::length(direction) > 1e-6f))
        return current;
    return slerpClamped(current, lookRotation(direction, axes::up), std::min(factor, 1.0f));
}

Vec3 moveTowards(const Vec3& current, const Vec3& target, float maxDistance) {
    const Vec3 delta = target - current;
    const float distance = glm::length(delta);
    if (distance <= maxDistance || distance == 0.0f)
        return target;
    return current + delta / distance * maxDistance;
}

Vec3 smoothDamp(const Vec3& current, const Vec3& target, Vec3& velocity, float smoothTime, float dt,
                float maxSpeed) {
    if (!(dt > 0.0f))
        return current;
    // The usual closed-form approximation of a critically damped spring.
    smoothTime = std::max(0.0001f, smoothTime);
    const float omega = 2.0f / smoothTime;
    const float x = omega * dt;
    const float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    Vec3 change = current - target;
    const float maxChange = maxSpeed * smoothTime;
    const float length = glm::length(change);
    if (length > maxChange && length > 0.0f)
        change *= maxChange / length;
    const Vec3 limitedTarget = current - change;
    const Vec3 temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    Vec3 output = limitedTarget + (change + temp) * decay;
    if (glm::dot(target - current, output - target) > 0.0f) {
        output = target; // passed it: stop there
        velocity = Vec3(0.0f);
    }
    return output;
}

Quat nlerpClamped(const Quat& from, const Quat& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    const Quat target = glm::dot(from, to) < 0.0f ? -to : to;
    const Quat mixed = from * (1.0f - t) + target * t;
    const float length = glm::length(mixed);
    return length > 0.0f ? mixed / length : from;
}

Quat slerpClamped(const Quat& from, const Quat& to, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    Quat target = to;
    if (glm::dot(from, to) < 0.0f)
        target = -to;
    return glm::normalize(glm::slerp(from, target, t));
}

float angleBetween(const Quat& a, const Quat& b) {
    // From the rotation that takes a to b: 2 atan2(|xyz|, |w|). The arc cosine of a dot product
    // near 1 cannot tell apart angles below about 0.06 degrees.
    const Quat d = glm::conjugate(glm::normalize(a)) * glm::normalize(b);
    return glm::degrees(2.0f * std::atan2(glm::length(Vec3(d.x, d.y, d.z)), std::abs(d.w)));
}

bool isFinite(const Vec3& v) {
    return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}
bool isFinite(const Quat& q) {
    return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w);
}

} // namespace lantern
