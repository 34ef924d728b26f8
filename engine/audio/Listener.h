#pragma once

#include "engine/core/Math.h"

namespace lantern {

// How a sound at a point of the world reaches the listener: a gain for its distance and a pan
// for its side.
struct Heard {
    float gain = 1.0f; // 0..1
    float pan = 0.0f;  // -1 all left .. 0 centred .. +1 all right
};

// The ears sounds in the world are heard with (the window puts them on the main camera).
//
// Rolloff: full volume up to kMinDistance, then the inverse of the distance (half as loud at
// twice kMinDistance, a quarter at four times), faded linearly to silence at kMaxDistance so
// that far sounds end rather than linger:
//   gain(d) = min(1, kMinDistance / d) * clamp((kMaxDistance - d) / (kMaxDistance - kMinDistance), 0, 1)
// Pan is the side the sound is on in the listener's own axes (+X right): the sine of its angle
// off straight ahead, scaled down within kMinDistance so a sound passing through the listener's
// head does not jump from ear to ear.
class Listener {
public:
    static constexpr float kMinDistance = 2.0f;   // metres: no attenuation this close
    static constexpr float kMaxDistance = 100.0f; // metres: silent from here on

    Listener() = default; // at the origin, facing +Z
    Listener(const Vec3& position, const Quat& rotation) : position_(position), rotation_(rotation) {}

    Heard hear(const Vec3& source) const;
    static float gainAt(float distance);

private:
    Vec3 position_{0.0f};
    Quat rotation_ = identityRotation();
};

} // namespace lantern
