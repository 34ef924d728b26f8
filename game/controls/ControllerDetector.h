#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Raises a hook when the first gamepad is plugged in (or one is there at the start) and when the
// last one is removed. Swapping one gamepad for another within a frame raises nothing.
class ControllerDetector : public Component {
public:
    EventHook<> OnControllerConnected;
    EventHook<> OnControllerDisconnected;

    void onFrame(float dt) override;

    static void reflect(TypeBuilder<ControllerDetector>& t) {
        t.field("OnControllerConnected", &ControllerDetector::OnControllerConnected)
            .field("OnControllerDisconnected", &ControllerDetector::OnControllerDisconnected);
    }

private:
    bool isControllerConnected = false;
};

} // namespace lantern
