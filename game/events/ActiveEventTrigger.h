#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Fires onActivate every time the behaviour becomes live: at scene start, and again each time its
// object is switched on or the behaviour re-enabled. There is no one-shot flag on purpose, so a
// scene can react to every activation.
class ActiveEventTrigger : public Component {
public:
    EventHook<> onActivate;

    void onEnabled() override;

    static void reflect(TypeBuilder<ActiveEventTrigger>& t) {
        t.describe("Runs onActivate every time it becomes live: at the start and on every activation.");
        t.field("onActivate", &ActiveEventTrigger::onActivate, "runs each time the behaviour becomes live");
    }
};

} // namespace lantern
