#include "game/events/TeleportPad.h"

#include "engine/physics/Collider.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace lantern {

void TeleportPad::onFrame(float dt) {
    if (disableTimer > 0.0f)
        disableTimer -= dt;
}

void TeleportPad::onTriggerEnter(Collider& other) {
    // The name, not the tag, and in lower case.
    if (other.gameObject().name() != "player" || disableTimer > 0.0f)
        return;
    Transform& body = other.gameObject().transform();
    bool moved = false;
    // Every match in turn, with no early exit: with several, the body ends above the last one.
    for (TeleportPad* pad : engine().world().findObjectsOfType<TeleportPad>()) {
        if (pad == this || pad->code != code)
            continue;
        pad->disableTimer = kArrivalCooldown;
        body.setPosition(pad->transform().position() + Vec3(0.0f, kArrivalHeight, 0.0f));
        moved = true;
    }
    if (moved)
        onTeleport.invoke();
}

} // namespace lantern
