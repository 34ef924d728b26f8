#include "game/combat/EnemyHealth.h"
#include "game/combat/MeleeAttackJ.h"
#include "game/combat/PlayerHealth.h"
#include "game/combat/PlayerTakeDamage.h"

#include "tests/game/combat/CombatFixture.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

// The two damaging volumes and the health each one looks for.
struct PlayerSide {
    using Volume = PlayerTakeDamage;
    using Health = PlayerHealth;
    // A dead player is deactivated.
    static bool gone(const Ref<GameObject>& victim) { return !victim || !victim->activeSelf(); }
};
struct EnemySide {
    using Volume = MeleeAttackJ;
    using Health = EnemyHealth;
    // A dead enemy is destroyed at the end of the frame.
    static bool gone(const Ref<GameObject>& victim) { return !victim; }
};

// A size-2 trigger volume at the origin (x from -1 to 1) and a victim moved by its transform: a
// kinematic body with its own unit box and health, and a child "Shield" 2 m along +x with a unit
// box of its own (it belongs to the victim's body) and no health. Frames are one physics step each.
template <class Side> class DamageVolume : public testing::Test {
protected:
    using Health = typename Side::Health;

    DamageVolume() {
        volume = f.template volume<typename Side::Volume>();
        victim = f.object("Victim", away);
        f.box(*victim);
        f.kinematicBody(*victim);
        health = victim->addComponent<Health>();
        shield = f.object("Shield", Vec3(2.0f, 0.0f, 0.0f), victim);
        f.box(*shield);
        f.steps(2);
    }
    void moveTo(Vec3 position, int steps = 1) {
        victim->transform().setPosition(position);
        f.steps(steps);
    }

    static constexpr Vec3 away{-10.0f, 0.0f, 0.0f};
    static constexpr Vec3 inside{0.0f, 0.0f, 0.0f};        // the shield is at x = 2, outside
    static constexpr Vec3 shieldInside{-2.5f, 0.0f, 0.0f}; // the victim at -2.5 is outside

    test::HealthFixture f;
    typename Side::Volume* volume = nullptr;
    GameObject* victim = nullptr;
    GameObject* shield = nullptr;
    Health* health = nullptr;
};

using Sides = testing::Types<PlayerSide, EnemySide>;
TYPED_TEST_SUITE(DamageVolume, Sides);

TYPED_TEST(DamageVolume, HitsOnEntryOnlyAndAgainAfterLeavingAndReentering) {
    this->moveTo(this->inside);
    EXPECT_FLOAT_EQ(this->health->currentHealth, 90.0f);
    this->moveTo(this->inside, 25);
    EXPECT_FLOAT_EQ(this->health->currentHealth, 90.0f) << "staying deals nothing";
    this->moveTo(this->away, 2);
    EXPECT_FLOAT_EQ(this->health->currentHealth, 90.0f) << "leaving deals nothing";
    this->moveTo(this->inside);
    EXPECT_FLOAT_EQ(this->health->currentHealth, 80.0f);
    EXPECT_EQ(this->f.problems(), 0);
}

TYPED_TEST(DamageVolume, AChildColliderWithoutHealthOfItsOwnDealsNothing) {
    this->moveTo(this->shieldInside, 5);
    EXPECT_FLOAT_EQ(this->health->currentHealth, 100.0f);
    this->moveTo(this->away, 2);

    // The same overlap reaches a health on the child itself, not its parent's.
    auto* shieldHealth = this->shield->template addComponent<typename TypeParam::Health>();
    this->f.steps(1);
    this->moveTo(this->shieldInside);
    EXPECT_FLOAT_EQ(shieldHealth->currentHealth, 90.0f);
    EXPECT_FLOAT_EQ(this->health->currentHealth, 100.0f);
}

TYPED_TEST(DamageVolume, ALethalEntryKillsInsideThePhysicsStep) {
    this->volume->damageAmount = 1000.0f;
    Ref<GameObject> victim(this->victim);
    this->moveTo(this->inside);
    EXPECT_TRUE(TypeParam::gone(victim));
    this->f.steps(10);
    EXPECT_EQ(this->f.problems(), 0);
}

} // namespace
} // namespace lantern
