#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Slider.h"
#include "game/combat/HealthThresholdEvent.h"

#include <string>
#include <vector>

namespace lantern {

// An enemy's hit points. TakeDamage is the only way in: every positive hit while alive counts (no
// clamp, no cooldown), fires onDamageEvents, the damage effects and each threshold value at most
// once in the enemy's life. At 0 or below the enemy dies once: onDeathEvents, then newTag on its
// object and every descendant (inactive ones too), then it is destroyed at the end of the frame or
// destroyDelay seconds of game time later. Enemies do not regenerate; the optional slider is
// refreshed every healthUpdateRate seconds and never hidden.
class EnemyHealth : public Component {
public:
    // Health Settings
    float maxHealth = 100.0f;
    float currentHealth = 0.0f; // replaced by maxHealth on the first frame
    // Update Settings
    float healthUpdateRate = 1.0f; // seconds between slider refreshes
    // UI
    Ref<Slider> healthSlider; // optional; expected to span 0..1
    // On Damage Events
    EventHook<> onDamageEvents;
    // On Death Events
    EventHook<> onDeathEvents;
    // On Health Threshold Events
    std::vector<HealthThresholdEvent> healthThresholdEvents;
    // Particle Systems
    std::vector<Ref<ParticleSystem>> damageParticleSystems; // empty entries are skipped
    // Destroy Settings
    float destroyDelay = 0.0f; // seconds of game time from death to destruction; 0 or less: at once
    // Tag Settings
    std::string newTag; // given at death to the object and its descendants; empty keeps the tags

    void onFirstFrame() override;

    void TakeDamage(float damage);

    static void reflect(TypeBuilder<EnemyHealth>& t) {
        t.describe("An enemy's hit points: hits fire hooks, effects and thresholds (each once); at 0 it "
                   "dies, retags itself and is destroyed after destroyDelay.");
        using E = EnemyHealth;
        t.field("maxHealth", &E::maxHealth, "full hit points")
            .field("currentHealth", &E::currentHealth, "hit points now; set to maxHealth at the first frame")
            .field("healthUpdateRate", &E::healthUpdateRate, "seconds between health bar refreshes")
            .field("healthSlider", &E::healthSlider, "the health bar, 0..1")
            .field("onDamageEvents", &E::onDamageEvents, "runs on every hit while alive")
            .field("onDeathEvents", &E::onDeathEvents, "runs once at death")
            .field("healthThresholdEvents", &E::healthThresholdEvents,
                   "hooks fired once when health falls past a value")
            .field("damageParticleSystems", &E::damageParticleSystems, "effects played on each hit")
            .field("destroyDelay", &E::destroyDelay,
                   "seconds of game time from death to destruction; 0: at once")
            .field("newTag", &E::newTag, "tag given at death to the object and below; empty keeps them",
                   FieldNames::Tag)
            .operation("TakeDamage", &E::TakeDamage, "takes that many hit points")
            // Reached by the repeating delayed call, which finds operations by name.
            .operation("UpdateHealth", &E::UpdateHealth, "shows the health on the bar")
            .state("triggeredThresholds", &E::triggeredThresholds, "threshold values fired, never emptied")
            .state("isDead", &E::isDead, "dead: every later hit is ignored");
    }

private:
    void UpdateHealth();
    void UpdateHealthUI();
    void Die();
    void ChangeTagsRecursively(Transform& node, const std::string& tag);
    Routine DestroyAfterDelay(float delay);

    // Values that have fired; never emptied, so each value fires once per life.
    std::vector<float> triggeredThresholds;
    bool isDead = false;
    ReportOnce reported_;
};

} // namespace lantern
