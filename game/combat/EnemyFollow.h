#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/navigation/NavMeshAgent.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A path-finding chaser: hands the player's position to its navigation agent every frame. How
// the agent walks there (speed, acceleration, stopping distance, avoidance) is the agent's own
// scene settings.
class EnemyFollow : public Component {
public:
    Ref<NavMeshAgent> enemy; // walks this enemy along the navigation mesh
    Ref<GameObject> Player;

    void onFrame(float dt) override;

    static void reflect(TypeBuilder<EnemyFollow>& t) {
        t.describe("A chaser: gives the player's position to its navigation agent every frame.");
        t.field("enemy", &EnemyFollow::enemy, "the agent that walks")
            .field("Player", &EnemyFollow::Player, "the object chased");
    }

private:
    // Warns once about a reference that is not set or has been destroyed.
    bool present(bool found, bool assigned, const char* field);

    ReportOnce reported_;
};

} // namespace lantern
