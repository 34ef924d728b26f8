/*
 * Caches a target on the first frame, then each frame moves this object toward the target's x and
 * z by a step scaled with frame time.
 */
#include "game/combat/FollowTargetByTag.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"

namespace lantern {

void FollowTargetByTag::onFirstFrame() {
    GameObject* found = engine().world().findWithTag(targetTag);
    if (!found) {
        log().warning("No object found with tag: " + targetTag);
        return;
    }
    target = Ref<GameObject>(found);
}

void FollowTargetByTag::onFrame(float dt) {
    GameObject* followed = target.get();
    if (!followed)
        return;
    Transform& self = transform();
    const Vec3 position = self.position();
    const Vec3 targetPosition = followed->transform().position();
    // Own y keeps the height: from (0, 2, 0) with the target at (3, 7, 4), the goal is (3, 2, 4).
    const Vec3 goal{targetPosition.x, position.y, targetPosition.z};
    self.setPosition(moveTowards(position, goal, moveSpeed * dt));
}

} // namespace lantern
