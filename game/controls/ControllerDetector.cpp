#include "game/controls/ControllerDetector.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <string>

namespace lantern {

void ControllerDetector::onFrame(float /*dt*/) {
    const std::vector<std::string>& names = engine().input().gamepadNames();
    const bool any = std::any_of(names.begin(), names.end(), [](const std::string& n) { return !n.empty(); });
    if (any) {
        if (isControllerConnected)
            return;
        isControllerConnected = true;
        // Slot 0 names the gamepad even when the one plugged in sits in a later slot (then "").
        log().info("Controller Connected: {}", names.front());
        OnControllerConnected.invoke();
    } else if (isControllerConnected) {
        isControllerConnected = false;
        log().info("Controller Disconnected");
        OnControllerDisconnected.invoke();
    }
}

} // namespace lantern
