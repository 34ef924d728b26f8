#include "game/combat/EnemyHealth.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/World.h"
#include "game/combat/HealthSlider.h"

#include <algorithm>
#include <cmath>

namespace lantern {

void EnemyHealth::onFirstFrame() {
    currentHealth = maxHealth;
    UpdateHealthUI();
    // Never cancelled: it ends with the object.
    invokeRepeating("UpdateHealth", 0.0f, healthUpdateRate);
}

void EnemyHealth::UpdateHealth() {
    UpdateHealthUI();
}

void EnemyHealth::UpdateHealthUI() {
    Slider* slider = healthSlider.get();
    if (!slider)
        return;
    showHealthFraction(*slider, currentHealth, maxHealth, *this, reported_);
}

void EnemyHealth::TakeDamage(float damage) {
    // Also turns away NaN.
    if (!(damage > 0.0f) || isDead)
        return;
    currentHealth -= damage;
    onDamageEvents.invoke();
    for (std::size_t i = 0; i < damageParticleSystems.size(); ++i)
        if (ParticleSystem* effect = damageParticleSystems[i].get())
            effect->play();
    // By index: a hook may hit again, and the list must be read afresh each time.
    for (std::size_t i = 0; i < healthThresholdEvents.size(); ++i) {
        const float threshold = healthThresholdEvents[i].healthThreshold;
        if (!(currentHealth <= threshold) || std::find(triggeredThresholds.begin(), triggeredThresholds.end(),
                                                       threshold) != triggeredThresholds.end())
            continue;
        triggeredThresholds.push_back(threshold);
        healthThresholdEvents[i].onThresholdReached.invoke();
    }
    // A hook above may already have killed the enemy with a hit of its own.
    if (currentHealth <= 0.0f && !isDead)
        Die();
    UpdateHealthUI();
}

void EnemyHealth::Die() {
    isDead = true;
    onDeathEvents.invoke();
    if (!newTag.empty()) {
        // Checked once here rather than per object, so an undefined tag is one line naming the enemy.
        if (engine().tags().tagId(newTag)) {
            gameObject().setTag(newTag);
            ChangeTagsRecursively(transform(), newTag);
        } else {
            reportField(*this, Outcome::NotDone, "newTag",
                        "names the undefined tag '{}'; the enemy and its children keep their tags", newTag);
        }
    }
    if (destroyDelay > 0.0f)
        startRoutine(DestroyAfterDelay(destroyDelay), "DestroyAfterDelay");
    else
        engine().world().destroy(gameObject());
}

void EnemyHealth::ChangeTagsRecursively(Transform& node, const std::string& tag) {
    node.gameObject().setTag(tag);
    // Sibling order, inactive children included.
    for (int i = 0; i < node.childCount(); ++i)
        if (Transform* child = node.child(i))
            ChangeTagsRecursively(*child, tag);
}

Routine EnemyHealth::DestroyAfterDelay(float delay) {
    co_await waitSeconds(delay);
    engine().world().destroy(gameObject());
}

} // namespace lantern
