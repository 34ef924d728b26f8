#pragma once

#include "engine/scene/TypeRegistry.h"

namespace lantern {

// How bodies tagged as plain interactive objects are carried (with gravity off). The four numbers
// keep the order shared by every grab profile: pickup range, throw strength, hold distance,
// maximum distance.
struct GrabObjectClass {
    static constexpr const char* kRecordName = "GrabObjectClass";

    bool m_FreezeRotation = false;
    float m_PickupRange = 3.0f;     // world units
    float m_ThrowStrength = 50.0f;  // newtons, for one physics step
    float m_distance = 3.0f;        // world units in front of the camera
    float m_maxDistanceGrab = 4.0f; // world units from the camera before the body is dropped

    static void reflect(RecordBuilder<GrabObjectClass>& r) {
        r.field("m_FreezeRotation", &GrabObjectClass::m_FreezeRotation, "true: a held object does not turn")
            .field("m_PickupRange", &GrabObjectClass::m_PickupRange, "reach of the pick ray, world units")
            .field("m_ThrowStrength", &GrabObjectClass::m_ThrowStrength,
                   "push of a throw for one physics step, newtons")
            .field("m_distance", &GrabObjectClass::m_distance,
                   "hold distance in front of the camera, world units")
            .field("m_maxDistanceGrab", &GrabObjectClass::m_maxDistanceGrab,
                   "dropped once this far from the hold point, world units");
    }
};

} // namespace lantern
