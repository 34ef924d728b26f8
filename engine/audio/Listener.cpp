/*
 * Brings the source into the listener's own axes, undoing position before rotation, then takes
 * gain from the distance and pan from the X share.
 */
#include "engine/audio/Listener.h"

#include <algorithm>
#include <cmath>

namespace lantern {

float Listener::gainAt(float distance) {
    if (std::isnan(distance))
        return 0.0f; // a source at no point is not heard
    if (distance <= kMinDistance)
        return 1.0f;
    const float fade = (kMaxDistance - distance) / (kMaxDistance - kMinDistance);
    return kMinDistance / distance * std::clamp(fade, 0.0f, 1.0f);
}

Heard Listener::hear(const Vec3& source) const {
    const Vec3 local = glm::inverse(rotation_) * (source - position_);
    const float distance = glm::length(local);
    if (!std::isfinite(distance))
        return Heard{0.0f, 0.0f};
    Heard heard;
    heard.gain = gainAt(distance);
    // A source 1 m directly to the right pans 1 * 1/2 = 0.5; at distance 0 the division is skipped
    // and pan stays centred.
    if (distance > 0.0f)
        heard.pan = std::clamp(local.x / distance, -1.0f, 1.0f) * std::min(1.0f, distance / kMinDistance);
    return heard;
}

} // namespace lantern
