/*
 * Forwards each trigger entry to the PlayerHealth on the entering object, whose TakeDamage drops
 * NaN, non-positive amounts and hits while inactive.
 */
#include "game/combat/PlayerTakeDamage.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/combat/PlayerHealth.h"

namespace lantern {

void PlayerTakeDamage::onTriggerEnter(Collider& other) {
    if (PlayerHealth* health = other.gameObject().getComponent<PlayerHealth>())
        health->TakeDamage(damageAmount);
}

} // namespace lantern
