#include "game/combat/FaceNearestEnemy.h"

#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/World.h"

#include <cmath>
#include <limits>

namespace lantern {

void FaceNearestEnemy::onFirstFrame() {
    for (std::size_t i = 0; i < enemyButtons.size(); ++i) {
        Button* button = enemyButtons[i].button.get();
        if (!button) {
            reportField(*this, Outcome::NotDone, fmt::format("enemyButtons[{}].button", i),
                        "is not set; that aim is not bound");
            continue;
        }
        // The entry is read at press time, so later edits of its tag list count. The Ref keeps a
        // press after this behaviour is gone from reaching it.
        Ref<FaceNearestEnemy> self(this);
        listeners_.push_back(button->onClick.addListener([self, i] {
            if (self && i < self->enemyButtons.size())
                self->FaceNearestEnemyWithTags(self->enemyButtons[i].tags);
        }));
    }
}

void FaceNearestEnemy::onDestroyed() {
    for (Connection& listener : listeners_)
        listener.disconnect();
    listeners_.clear();
}

void FaceNearestEnemy::FaceNearestEnemyWithTags(const std::vector<std::string>& tags) {
    if (Transform* target = FindNearestEnemyWithTags(tags))
        RotateTowards(*target);
}

Transform* FaceNearestEnemy::FindNearestEnemyWithTags(const std::vector<std::string>& tags) {
    Transform* self = player();
    if (!self)
        return nullptr;
    const Vec3 from = self->position();
    Transform* best = nullptr;
    float bestDistance = std::numeric_limits<float>::infinity();
    for (const std::string& tag : tags)
        for (GameObject* candidate : engine().world().findAllWithTag(tag)) {
            const float distance = glm::length(candidate->transform().position() - from);
            // Strictly nearer only: among equals the first one met stays.
            if (distance < bestDistance) {
                best = &candidate->transform();
                bestDistance = distance;
            }
        }
    return best;
}

void FaceNearestEnemy::RotateTowards(const Transform& target) {
    Transform* self = player();
    if (!self)
        return;
    const float factor = rotationSpeed * engine().time().deltaTime();
    if (std::isnan(factor)) {
        // A NaN factor would turn the player's rotation into NaN for good.
        reportFieldOnce(*this, reported_, Outcome::NotDone, "rotationSpeed",
                        "({}) gives no turning factor; the player is not turned", rotationSpeed);
        return;
    }
    Vec3 direction = target.position() - self->position();
    direction.y = 0.0f; // the player turns about the vertical axis only
    self->setRotation(turnToward(self->rotation(), direction, factor));
}

Transform* FaceNearestEnemy::player() {
    GameObject* o = requireReference(*this, reported_, playerTransform, "playerTransform", Outcome::NotDone,
                                     "the aim does nothing");
    return o ? &o->transform() : nullptr;
}

} // namespace lantern
