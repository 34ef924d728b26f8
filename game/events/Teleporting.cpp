/*
 * Moves one fixed object whenever a collider enters the trigger, whichever collider that is. Both
 * references must resolve before the position is copied and the hook runs; otherwise the entry
 * changes nothing.
 */
#include "game/events/Teleporting.h"

#include "engine/scene/FieldProblem.h"

namespace lantern {

void Teleporting::onTriggerEnter(Collider& /*other*/) {
    GameObject* moved = requireReference(*this, reported_, thePlayer, "thePlayer", Outcome::NotDone,
                                         "the portal moves nothing");
    GameObject* target = requireReference(*this, reported_, teleportTarget, "teleportTarget",
                                          Outcome::NotDone, "the portal moves nothing");
    if (!moved || !target)
        return;
    moved->transform().setPosition(target->transform().position());
    onTeleport.invoke();
}

} // namespace lantern
