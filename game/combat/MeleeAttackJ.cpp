/*
 * Forwards each trigger entry to the EnemyHealth on the entering object, whose TakeDamage drops
 * non-positive amounts and hits after death.
 */
#include "game/combat/MeleeAttackJ.h"

#include "engine/physics/Collider.h"
#include "engine/scene/GameObject.h"
#include "game/combat/EnemyHealth.h"

namespace lantern {

void MeleeAttackJ::onTriggerEnter(Collider& other) {
    if (EnemyHealth* health = other.gameObject().getComponent<EnemyHealth>())
        health->TakeDamage(damageAmount);
}

} // namespace lantern
