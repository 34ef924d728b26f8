#pragma once

#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A smooth, damped shake of its object (a child of the camera rig whose rest pose is the local
// origin): legs back and forth between waypoints in the local XY plane, each swinging about half
// a turn around the origin, shrinking along a damping curve and tilting by up to maxAngle, until
// the object is back at rest at the origin. One shake runs at a time; a new one interrupts it.
class CameraShake : public Component {
public:
    struct Properties {
        static constexpr const char* kRecordName = "CameraShake.Properties";

        float angle = 0.0f;           // degrees in the local XY plane from +X toward +Y: first swing
        float strength = 0.0f;        // local units: radius of the first swing
        float maxSpeed = 0.0f;        // local units per second at full strength
        float minSpeed = 0.0f;        // local units per second when fully damped
        float duration = 0.0f;        // seconds of game time for the damping to run out
        float noisePercent = 0.0f;    // 0..1: randomness of each swing's direction
        float dampingPercent = 0.0f;  // 0..1: how early the swings die away
        float rotationPercent = 0.0f; // 0..1: share of maxAngle used for the tilt

        Properties() = default;
        // Stores speed as maxSpeed and clamps the percentages to 0..1; minSpeed stays 0.
        Properties(float angle, float strength, float speed, float duration, float noisePercent,
                   float dampingPercent, float rotationPercent);

        static void reflect(RecordBuilder<Properties>& r) {
            r.field("angle", &Properties::angle, "starting direction in the XY plane, degrees")
                .field("strength", &Properties::strength, "largest swing, local units")
                .field("maxSpeed", &Properties::maxSpeed, "speed of the first leg, local units per second")
                .field("minSpeed", &Properties::minSpeed, "speed of the last leg, local units per second")
                .field("duration", &Properties::duration, "seconds of game time")
                .field("noisePercent", &Properties::noisePercent,
                       "random share of each leg's direction, 0..100")
                .field("dampingPercent", &Properties::dampingPercent, "how fast the swing shrinks, 0..100")
                .field("rotationPercent", &Properties::rotationPercent,
                       "tilt, share of the largest angle, 0..100");
        }
    };

    // Stops the running shake where the object is and starts this one from the current pose.
    void StartShake(Properties properties);

    static void reflect(TypeBuilder<CameraShake>& t) {
        t.describe("A smooth damped shake of its object, swinging around the local origin and tilting.");
        t.state("maxAngle", &CameraShake::maxAngle,
                "class-wide constant: the largest tilt of a shake, degrees")
            .state("currentShakeCoroutine", &CameraShake::currentShakeCoroutine,
                   "the shake the last StartShake started, while it runs");
    }

private:
    static constexpr float maxAngle = 10.0f; // degrees: the largest tilt of a shake
    // Local units per second: the slowest a leg travels when minSpeed is not positive. Properties
    // made with the constructor have minSpeed 0, and the last leg, fully damped, would never
    // arrive; at this speed a last leg of 0.1 units takes a second.
    static constexpr float kSlowestLeg = 0.1f;

    static float DampingCurve(float x, float dampingPercent);
    // Local units per second no leg goes below, so that every shake comes to rest.
    static float slowestLeg(const Properties& properties);
    Routine Shake(Properties properties);
    // Names the first field that is not a finite number, or null.
    static const char* unusableField(const Properties& properties);

    RoutineHandle currentShakeCoroutine; // the last one started; stale once it has ended
};

} // namespace lantern
