#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A damaging trigger volume (an attack, a hazard): a collider entering it whose own object carries
// a PlayerHealth takes damageAmount, once per entry. Colliders of children of the player's body
// count as their own objects, so they deal nothing unless they carry a PlayerHealth themselves.
class PlayerTakeDamage : public Component {
public:
    float damageAmount = 10.0f; // hit points per entry

    void onTriggerEnter(Collider& other) override;

    static void reflect(TypeBuilder<PlayerTakeDamage>& t) {
        t.describe("A damaging trigger volume: a collider entering whose object carries a PlayerHealth takes "
                   "damageAmount, once per entry.");
        t.needsEnteringBody();
        t.field("damageAmount", &PlayerTakeDamage::damageAmount, "hit points per entry");
    }
};

} // namespace lantern
