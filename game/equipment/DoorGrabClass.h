#pragma once

#include "engine/scene/TypeRegistry.h"

namespace lantern {

// How doors are pulled (gravity on, rotation always free). The four numbers keep the order shared
// by every grab profile: pickup range, throw strength, hold distance, maximum distance.
struct DoorGrabClass {
    static constexpr const char* kRecordName = "DoorGrabClass";

    float m_DoorPickupRange = 2.0f; // world units
    float m_DoorThrow = 10.0f;      // newtons, for one physics step
    float m_DoorDistance = 2.0f;    // world units in front of the camera
    float m_DoorMaxGrab = 3.0f;     // world units from the camera before the door is let go

    static void reflect(RecordBuilder<DoorGrabClass>& r) {
        r.field("m_DoorPickupRange", &DoorGrabClass::m_DoorPickupRange, "reach of the pick ray, world units")
            .field("m_DoorThrow", &DoorGrabClass::m_DoorThrow,
                   "push of a throw for one physics step, newtons")
            .field("m_DoorDistance", &DoorGrabClass::m_DoorDistance,
                   "hold distance in front of the camera, world units")
            .field("m_DoorMaxGrab", &DoorGrabClass::m_DoorMaxGrab,
                   "let go once this far from the hold point, world units");
    }
};

} // namespace lantern
