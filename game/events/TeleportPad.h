#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Linked pads on trigger volumes: pads with equal `code` form a group. The object named exactly
// "player" stepping on a ready pad is placed 2 units above each other active pad of the group in
// turn (so it ends above the last one the scene search finds), and every such destination ignores
// arrivals for 2 seconds of game time, so the player is not sent straight back. `onTeleport` fires
// once for each entry that moved the player (after its last move), for the sound and sight of it.
class TeleportPad : public Component {
public:
    int code = 0; // group number
    EventHook<> onTeleport;

    void onFrame(float dt) override;
    void onTriggerEnter(Collider& other) override;

    // Seconds of game time this pad still ignores arrivals for (0 or less: ready).
    float cooldownLeft() const { return disableTimer; }

    static void reflect(TypeBuilder<TeleportPad>& t) {
        t.describe("Linked pads: the player stepping on a ready pad goes to the group's other pads; a "
                   "destination rests 2 s.");
        t.needsEnteringBody();
        t.field("code", &TeleportPad::code, "group number; pads with the same code are linked")
            .field("onTeleport", &TeleportPad::onTeleport,
                   "runs when the player steps on this pad and is moved");
        t.state("disableTimer", &TeleportPad::disableTimer,
                "seconds this pad still ignores arrivals; 0 or less: none");
    }

private:
    static constexpr float kArrivalCooldown = 2.0f; // seconds a destination pad ignores arrivals
    static constexpr float kArrivalHeight = 2.0f;   // units above the destination pad

    float disableTimer = 0.0f; // seconds; may end slightly below 0
};

} // namespace lantern
