#include "game/events/TriggerOnActive.h"

#include "engine/core/Log.h"

namespace lantern {

void TriggerOnActive::onEnabled() {
    TriggerEvent();
    wasActive = true;
}

void TriggerOnActive::onDisabled() {
    if (wasActive)
        RevertEvent();
    wasActive = false;
}

void TriggerOnActive::onDestroyed() {
    // Destruction disables first, so this only fires for a behaviour that was never disabled.
    if (wasActive)
        RevertEvent();
}

void TriggerOnActive::TriggerEvent() {
    log().info("Triggered event because GameObject is active.");
}

void TriggerOnActive::RevertEvent() {
    log().info("Reverted event because GameObject is deactivated or destroyed.");
}

} // namespace lantern
