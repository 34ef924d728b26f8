#include "game/events/CameraShake.h"

#include "engine/core/Math.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace lantern {

CameraShake::Properties::Properties(float angle, float strength, float speed, float duration,
                                    float noisePercent, float dampingPercent, float rotationPercent)
    : angle(angle), strength(strength), maxSpeed(speed), duration(duration),
      noisePercent(std::clamp(noisePercent, 0.0f, 1.0f)),
      dampingPercent(std::clamp(dampingPercent, 0.0f, 1.0f)),
      rotationPercent(std::clamp(rotationPercent, 0.0f, 1.0f)) {}

void CameraShake::StartShake(Properties properties) {
    if (const char* field = unusableField(properties)) {
        // A NaN or infinite value would end in a NaN pose that no later shake repairs.
        reportProblem(*this, Outcome::NotDone,
                      "properties field '{}' is not a finite number; the shake is not started", field);
        return;
    }
    if (currentShakeCoroutine.valid())
        stopRoutine(currentShakeCoroutine);
    currentShakeCoroutine = startRoutine(Shake(properties), "Shake");
}

const char* CameraShake::unusableField(const Properties& p) {
    const std::pair<const char*, float> fields[] = {
        {"angle", p.angle},
        {"strength", p.strength},
        {"maxSpeed", p.maxSpeed},
        {"minSpeed", p.minSpeed},
        {"duration", p.duration},
        {"noisePercent", p.noisePercent},
        {"dampingPercent", p.dampingPercent},
        {"rotationPercent", p.rotationPercent},
    };
    for (const auto& [name, value] : fields)
        if (!std::isfinite(value))
            return name;
    return nullptr;
}

float CameraShake::slowestLeg(const Properties& p) {
    // Never above a positive minSpeed, so shakes with positive speeds travel exactly as given;
    // without one the fully damped last leg would never arrive.
    return p.minSpeed > 0.0f ? std::min(p.minSpeed, kSlowestLeg) : kSlowestLeg;
}

float CameraShake::DampingCurve(float x, float dampingPercent) {
    const float c = std::clamp(x, 0.0f, 1.0f);
    const float d = std::clamp(dampingPercent, 0.0f, 1.0f);
    const float e = 2.0f - 1.75f * d; // 2 at no damping down to 0.25 at full damping
    return std::pow(1.0f - std::pow(c, e), 3.0f);
}

Routine CameraShake::Shake(Properties properties) {
    constexpr float pi = std::numbers::pi_v<float>;
    float completion = 0.0f;  // 0..1 over properties.duration
    float movePercent = 0.0f; // 0..1 along the current leg
    float angleRad = properties.angle * pi / 180.0f - pi;
    Vec3 previousWaypoint(0.0f);
    Vec3 currentWaypoint(0.0f);
    float moveDistance = 0.0f;
    float speed = 0.0f;
    Quat targetRotation = identityRotation();
    Quat previousRotation = identityRotation();

    for (;;) {
        Transform& self = transform();
        if (movePercent >= 1.0f || completion == 0.0f) {
            const float damping = DampingCurve(completion, properties.dampingPercent);
            angleRad += pi + (engine().random().value() - 0.5f) * pi * properties.noisePercent;
            currentWaypoint =
                Vec3(std::cos(angleRad), std::sin(angleRad), 0.0f) * properties.strength * damping;
            previousWaypoint = self.localPosition();
            moveDistance = glm::distance(previousWaypoint, currentWaypoint);

            // Pitch from the vertical offset, yaw from the horizontal one, no roll.
            Vec3 tilt(currentWaypoint.y, currentWaypoint.x, 0.0f);
            const float tiltLength = glm::length(tilt);
            tilt = tiltLength > 1e-5f ? tilt / tiltLength : Vec3(0.0f);
            targetRotation = eulerToRotation(tilt * properties.rotationPercent * damping * maxAngle);
            previousRotation = self.localRotation();

            speed = properties.minSpeed +
                    std::clamp(damping, 0.0f, 1.0f) * (properties.maxSpeed - properties.minSpeed);
            speed = std::max(speed, slowestLeg(properties));
            movePercent = 0.0f;
        }

        const float delta = engine().time().deltaTime(); // scaled: a paused game holds the shake
        if (delta > 0.0f) {
            // No duration (0 or less) completes the damping at once; capped at 1, which is all the
            // curve tells apart, so completion never becomes infinite.
            completion =
                properties.duration > 0.0f ? std::min(completion + delta / properties.duration, 1.0f) : 1.0f;
        }
        // A leg of no length is complete at once, also while paused (where delta / 0 is 0 / 0).
        movePercent = moveDistance > 0.0f ? movePercent + delta / moveDistance * speed : 1.0f;
        const float t = std::clamp(movePercent, 0.0f, 1.0f);
        // Blended as a weighted sum, exact at both ends, so a leg that ends at the origin lands on it.
        self.setLocalPosition(previousWaypoint * (1.0f - t) + currentWaypoint * t);
        self.setLocalRotation(slerpClamped(previousRotation, targetRotation, t));

        co_await nextFrame();
        if (!(moveDistance > 0.0f))
            co_return;
    }
}

} // namespace lantern
