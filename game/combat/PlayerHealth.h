#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/core/Routine.h"
#include "engine/render/ParticleSystem.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Slider.h"

#include <vector>

namespace lantern {

// The player's hit points. TakeDamage is the only way in: every positive hit counts (no clamp, no
// cooldown), fires onDamageEvents, the thresholds it crosses and the damage effects; at 0 or
// below the player dies, which deactivates its object. Once more than healthRegenWaitTime seconds
// of game time have passed since the last hit, every healthUpdateRate seconds adds
// healthRegenAmount until full. The optional slider shows health as a fraction and hides itself
// healthFullDelay seconds after health is full.
class PlayerHealth : public Component {
public:
    // A health value and the hook fired when a hit leaves health at or below it. A threshold fires
    // once, until regeneration climbs back to it.
    struct HealthThresholdEvent {
        static constexpr const char* kRecordName = "PlayerHealth.HealthThresholdEvent";

        float threshold = 0.0f;
        EventHook<> onThresholdReached;

        static void reflect(RecordBuilder<HealthThresholdEvent>& r) {
            r.field("threshold", &HealthThresholdEvent::threshold,
                    "hit points; fires when health falls to or below it")
                .field("onThresholdReached", &HealthThresholdEvent::onThresholdReached,
                       "runs when the threshold is crossed");
        }
    };

    float maxHealth = 100.0f;
    float currentHealth = 0.0f;       // replaced by maxHealth on the first frame
    float healthRegenAmount = 10.0f;  // hit points per regeneration step
    float healthRegenWaitTime = 5.0f; // seconds of game time after the last hit
    float healthFullDelay = 2.0f;     // seconds the slider stays up once health is full
    float healthUpdateRate = 1.0f;    // seconds between regeneration steps
    Ref<Slider> healthSlider;         // optional; expected to span 0..1
    bool hideSliderWhenFull = true;
    EventHook<> onDamageEvents;
    EventHook<> onDeathEvents;
    std::vector<HealthThresholdEvent> healthThresholdEvents;
    std::vector<Ref<ParticleSystem>> damageParticleSystems; // empty entries are skipped

    void onFirstFrame() override;

    void TakeDamage(float damage);

    static void reflect(TypeBuilder<PlayerHealth>& t) {
        t.describe("The player's hit points: hits fire hooks, thresholds and effects; at 0 the player dies; "
                   "after a wait it regenerates step by step.");
        using P = PlayerHealth;
        t.field("maxHealth", &P::maxHealth, "full hit points")
            .field("currentHealth", &P::currentHealth, "hit points now; set to maxHealth at the first frame")
            .field("healthRegenAmount", &P::healthRegenAmount, "hit points per regeneration step")
            .field("healthRegenWaitTime", &P::healthRegenWaitTime,
                   "seconds of game time after a hit before regenerating")
            .field("healthFullDelay", &P::healthFullDelay, "seconds the slider stays up once full")
            .field("healthUpdateRate", &P::healthUpdateRate,
                   "seconds of game time between regeneration steps")
            .field("healthSlider", &P::healthSlider, "the health bar, 0..1")
            .field("hideSliderWhenFull", &P::hideSliderWhenFull, "true: the bar hides at full health")
            .field("onDamageEvents", &P::onDamageEvents, "runs on every hit")
            .field("onDeathEvents", &P::onDeathEvents, "runs once at death")
            .field("healthThresholdEvents", &P::healthThresholdEvents,
                   "hooks fired when health falls past a value")
            .field("damageParticleSystems", &P::damageParticleSystems, "effects played on each hit")
            .operation("TakeDamage", &P::TakeDamage, "takes that many hit points")
            // Reached by the repeating delayed call, which finds operations by name.
            .operation("UpdateHealth", &P::UpdateHealth, "shows the health on the bar")
            .state("lastDamageTime", &P::lastDamageTime,
                   "game time of the last hit taken, seconds (of the first frame before any)")
            .state("hideHealthSliderCoroutine", &P::hideHealthSliderCoroutine,
                   "the routine hiding the bar once full, named while it runs; null otherwise")
            .state("triggeredThresholds", &P::triggeredThresholds, "threshold values fired and not re-armed");
    }

private:
    void UpdateHealth();
    void Die();
    void UpdateHealthUI();
    Routine HideHealthSliderAfterDelay();
    double now();

    // Game time in seconds (kept at the clock's precision so the quiet period compares exactly).
    double lastDamageTime = 0.0;
    RoutineHandle hideHealthSliderCoroutine; // invalid while no hiding routine is recorded
    std::vector<float> triggeredThresholds;  // values, not entries: equal thresholds fire once
    unsigned deaths_ = 0; // lets a hit tell whether a nested hit from a hook already killed
    ReportOnce reported_;
};

} // namespace lantern
