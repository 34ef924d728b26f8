/*
 * Steers an agent by renewing its destination from the player's current position each frame, once
 * both references resolve; otherwise the agent is given no new destination.
 */
#include "game/combat/EnemyFollow.h"

#include "engine/scene/FieldProblem.h"

namespace lantern {

void EnemyFollow::onFrame(float /*dt*/) {
    NavMeshAgent* agent = enemy.get();
    GameObject* player = Player.get();
    // Both checked before returning, so each missing one is named.
    const bool haveAgent = present(agent != nullptr, enemy.assigned(), "enemy");
    const bool havePlayer = present(player != nullptr, Player.assigned(), "Player");
    if (!haveAgent || !havePlayer)
        return;
    agent->setDestination(player->transform().position());
}

// Passing assigned beside found lets a reference never set be told from one whose object is gone.
bool EnemyFollow::present(bool found, bool assigned, const char* field) {
    return referencePresent(*this, reported_, found, assigned, field, Outcome::NotDone,
                            "the enemy does not follow");
}

} // namespace lantern
