#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A plain portal on a trigger volume: anything entering it (no tag test) sends `thePlayer` to the
// world position of `teleportTarget`, rotation kept. The entering collider itself stays put unless
// it is the player's. `onTeleport` fires after each move, for the sound and sight of it.
class Teleporting : public Component {
public:
    Ref<GameObject> teleportTarget; // the destination: its world position
    Ref<GameObject> thePlayer;      // what is moved
    EventHook<> onTeleport;

    void onTriggerEnter(Collider& other) override;

    static void reflect(TypeBuilder<Teleporting>& t) {
        t.describe("A portal: anything entering sends thePlayer to teleportTarget.");
        t.needsEnteringBody();
        t.field("teleportTarget", &Teleporting::teleportTarget, "the destination's object")
            .field("thePlayer", &Teleporting::thePlayer, "what is moved")
            .field("onTeleport", &Teleporting::onTeleport, "runs after each teleport");
    }

private:
    ReportOnce reported_;
};

} // namespace lantern
