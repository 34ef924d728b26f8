/*
 * Splits facing a target into a slow search and a per-frame turn that meet in the player
 * reference. A routine refreshes that reference once a second, and each frame turns toward
 * whatever it holds, doing nothing while it is null.
 */
#include "game/combat/EnemyFace.h"

#include "engine/core/Math.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/TagsAndLayers.h"
#include "engine/scene/World.h"

namespace lantern {

void EnemyFace::onFirstFrame() {
    startRoutine(FindPlayerRoutine(), "FindPlayerRoutine");
}

void EnemyFace::onFrame(float dt) {
    GameObject* target = player.get();
    if (!target)
        return;
    Transform& self = transform();
    Vec3 direction = target->transform().position() - self.position();
    if (!allowVerticalRotation)
        direction.y = 0.0f; // stays upright
    // With rotationSpeed 5 and a frame of 0.02 s the factor is 0.1, a tenth of the remaining turn.
    self.setRotation(turnToward(self.rotation(), direction, rotationSpeed * dt));
}

Routine EnemyFace::FindPlayerRoutine() {
    for (;;) {
        // A search that finds nothing stores null, which stops the turning.
        player = Ref<GameObject>(findPlayer());
        co_await waitSeconds(1.0f);
    }
}

GameObject* EnemyFace::findPlayer() {
    // The world reports an undefined tag on every search; once a second would flood the log.
    if (!engine().tags().tagId(playerTag)) {
        reportFieldOnce(*this, reported_, Outcome::NotDone, "playerTag",
                        "names the tag '{}', which the project does not define; nothing is faced", playerTag);
        return nullptr;
    }
    reported_.clear("playerTag");
    return engine().world().findWithTag(playerTag);
}

} // namespace lantern
