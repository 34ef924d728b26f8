#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// The volume of a melee attack: a collider entering it whose own object carries an EnemyHealth
// takes damageAmount, once per entry. Colliders of an enemy's children count as their own objects.
class MeleeAttackJ : public Component {
public:
    float damageAmount = 10.0f; // hit points per entry

    void onTriggerEnter(Collider& other) override;

    static void reflect(TypeBuilder<MeleeAttackJ>& t) {
        t.describe("A melee attack volume: a collider entering whose object carries an EnemyHealth takes "
                   "damageAmount, once per entry.");
        t.needsEnteringBody();
        t.field("damageAmount", &MeleeAttackJ::damageAmount, "hit points per entry");
    }
};

} // namespace lantern
