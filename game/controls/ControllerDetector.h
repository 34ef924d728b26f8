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
        t.describe("Runs a hook when the first gamepad arrives and when the last one leaves.");
        t.field("OnControllerConnected", &ControllerDetector::OnControllerConnected,
                "runs when the first gamepad is plugged in (or is there at the start)")
            .field("OnControllerDisconnected", &ControllerDetector::OnControllerDisconnected,
                   "runs when the last gamepad is removed");
        t.state("isControllerConnected", &ControllerDetector::isControllerConnected,
                "a gamepad was connected at the last frame");
    }

private:
    bool isControllerConnected = false;
};

} // namespace lantern
