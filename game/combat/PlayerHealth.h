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
            r.field("threshold", &HealthThresholdEvent::threshold)
                .field("onThresholdReached", &HealthThresholdEvent::onThresholdReached);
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
        using P = PlayerHealth;
        t.field("maxHealth", &P::maxHealth)
            .field("currentHealth", &P::currentHealth)
            .field("healthRegenAmount", &P::healthRegenAmount)
            .field("healthRegenWaitTime", &P::healthRegenWaitTime)
            .field("healthFullDelay", &P::healthFullDelay)
            .field("healthUpdateRate", &P::healthUpdateRate)
            .field("healthSlider", &P::healthSlider)
            .field("hideSliderWhenFull", &P::hideSliderWhenFull)
            .field("onDamageEvents", &P::onDamageEvents)
            .field("onDeathEvents", &P::onDeathEvents)
            .field("healthThresholdEvents", &P::healthThresholdEvents)
            .field("damageParticleSystems", &P::damageParticleSystems)
            .operation("TakeDamage", &P::TakeDamage)
            // Reached by the repeating delayed call, which finds operations by name.
            .operation("UpdateHealth", &P::UpdateHealth);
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
