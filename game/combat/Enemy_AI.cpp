/*
 * Steers this object at a target cached on the first frame, turning before moving so that each
 * step follows the new facing.
 */
#include "game/combat/Enemy_AI.h"

#include "engine/core/Math.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/World.h"

namespace lantern {

void Enemy_AI::onFirstFrame() {
    tr_Player = Ref<GameObject>(engine().world().findWithTag("Player"));
}

void Enemy_AI::onFrame(float dt) {
    GameObject* player = tr_Player.get();
    if (!player)
        return;
    Transform& self = transform();
    const Vec3 direction = player->transform().position() - self.position();
    // At 60 frames per second the factor is 3 / 60 = 0.05.
    self.setRotation(turnToward(self.rotation(), direction, f_RotSpeed * dt));
    // Along the facing after this frame's turn.
    self.setPosition(self.position() + self.forward() * (f_MoveSpeed * dt));
}

} // namespace lantern
