#include "game/combat/PlayerHealth.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldCodec.h"
#include "game/combat/HealthSlider.h"

#include <algorithm>
#include <cmath>

namespace lantern {

namespace {

bool contains(const std::vector<float>& values, float value) {
    return std::find(values.begin(), values.end(), value) != values.end();
}

} // namespace

double PlayerHealth::now() {
    return engine().time().gameTime();
}

void PlayerHealth::onFirstFrame() {
    currentHealth = maxHealth;
    UpdateHealthUI();
    lastDamageTime = now();
    invokeRepeating("UpdateHealth", 0.0f, healthUpdateRate);
}

void PlayerHealth::UpdateHealth() {
    if (!gameObject().activeInHierarchy() || currentHealth >= maxHealth)
        return;
    // Strictly more than the quiet period: a step landing exactly on it waits for the next one.
    if (now() - lastDamageTime <= static_cast<double>(healthRegenWaitTime))
        return;
    const float previous = currentHealth;
    currentHealth = std::min(previous + healthRegenAmount, maxHealth);
    UpdateHealthUI();
    // Thresholds health climbed back to may fire again on a later hit.
    for (const HealthThresholdEvent& entry : healthThresholdEvents)
        if (previous < entry.threshold && entry.threshold <= currentHealth)
            std::erase(triggeredThresholds, entry.threshold);
}

void PlayerHealth::TakeDamage(float damage) {
    if (std::isnan(damage)) {
        log().warning("PlayerHealth on '{}': a hit of NaN damage is ignored.", gameObject().path());
        return;
    }
    if (damage <= 0.0f || !gameObject().activeInHierarchy())
        return;
    currentHealth -= damage;
    const unsigned deathsBefore = deaths_;
    onDamageEvents.invoke();
    // By index: a hook may hit again, and the list must be read afresh each time.
    for (std::size_t i = 0; i < healthThresholdEvents.size(); ++i) {
        const float threshold = healthThresholdEvents[i].threshold;
        if (contains(triggeredThresholds, threshold) || !(currentHealth <= threshold))
            continue;
        healthThresholdEvents[i].onThresholdReached.invoke();
        triggeredThresholds.push_back(threshold);
    }
    for (std::size_t i = 0; i < damageParticleSystems.size(); ++i)
        if (ParticleSystem* effect = damageParticleSystems[i].get())
            effect->play();
    // A hook above may already have killed the player with a hit of its own: one death per blow.
    if (currentHealth <= 0.0f && deaths_ == deathsBefore)
        Die();
    UpdateHealthUI();
    lastDamageTime = now();
}

void PlayerHealth::Die() {
    ++deaths_;
    onDeathEvents.invoke();
    cancelInvoke("UpdateHealth");
    gameObject().setActive(false);
}

void PlayerHealth::UpdateHealthUI() {
    Slider* slider = healthSlider.get();
    if (!slider)
        return;
    showHealthFraction(*slider, currentHealth, maxHealth, *this, reported_);
    if (currentHealth >= maxHealth && hideSliderWhenFull) {
        if (!hideHealthSliderCoroutine.valid())
            hideHealthSliderCoroutine =
                startRoutine(HideHealthSliderAfterDelay(), "HideHealthSliderAfterDelay");
        return;
    }
    if (hideHealthSliderCoroutine.valid()) {
        stopRoutine(hideHealthSliderCoroutine);
        hideHealthSliderCoroutine = {};
    }
    slider->gameObject().setActive(true);
}

Routine PlayerHealth::HideHealthSliderAfterDelay() {
    co_await waitSeconds(healthFullDelay);
    if (hideSliderWhenFull)
        if (Slider* slider = healthSlider.get())
            slider->gameObject().setActive(false);
    hideHealthSliderCoroutine = {};
}

} // namespace lantern
