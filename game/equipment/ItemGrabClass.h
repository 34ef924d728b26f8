#pragma once

#include "engine/scene/TypeRegistry.h"

namespace lantern {

// How items are carried (with gravity on). The four numbers keep the order shared by every grab
// profile: pickup range, throw strength, hold distance, maximum distance.
struct ItemGrabClass {
    static constexpr const char* kRecordName = "ItemGrabClass";

    bool m_FreezeRotation = false;
    float m_ItemPickupRange = 2.0f; // world units
    float m_ItemThrow = 45.0f;      // newtons, for one physics step
    float m_ItemDistance = 1.0f;    // world units in front of the camera
    float m_ItemMaxGrab = 2.5f;     // world units from the camera before the item is dropped

    static void reflect(RecordBuilder<ItemGrabClass>& r) {
        r.field("m_FreezeRotation", &ItemGrabClass::m_FreezeRotation, "true: a held item does not turn")
            .field("m_ItemPickupRange", &ItemGrabClass::m_ItemPickupRange,
                   "reach of the pick ray, world units")
            .field("m_ItemThrow", &ItemGrabClass::m_ItemThrow,
                   "push of a throw for one physics step, newtons")
            .field("m_ItemDistance", &ItemGrabClass::m_ItemDistance,
                   "hold distance in front of the camera, world units")
            .field("m_ItemMaxGrab", &ItemGrabClass::m_ItemMaxGrab,
                   "dropped once this far from the hold point, world units");
    }
};

} // namespace lantern
