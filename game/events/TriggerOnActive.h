#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Marks the points where a scene reacts to its object being switched on and off: enabling logs the
// trigger line, and the first disable (or destruction) after it logs the revert line, so every
// trigger is reverted exactly once.
class TriggerOnActive : public Component {
public:
    static void reflect(TypeBuilder<TriggerOnActive>& t) {
        t.describe("Logs a trigger line when enabled and the revert line once when disabled or destroyed.");
        t.state("wasActive", &TriggerOnActive::wasActive, "enabled and not yet disabled");
    }

    void onEnabled() override;
    void onDisabled() override;
    void onDestroyed() override;

private:
    void TriggerEvent();
    void RevertEvent();

    bool wasActive = false; // enabled and not yet disabled
};

} // namespace lantern
