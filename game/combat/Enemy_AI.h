#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A direct chaser without path finding: each frame it turns toward the object tagged "Player"
// (all three axes) and flies forward along its own facing, through obstacles and without
// gravity. The player is looked up once, on the first frame; with none there, it never moves.
class Enemy_AI : public Component {
public:
    static void reflect(TypeBuilder<Enemy_AI>& t) {
        t.describe("A direct chaser: turns toward the \"Player\"-tagged object and flies straight at it, "
                   "through obstacles.");
        t.needsTag("Player")
            .state("tr_Player", &Enemy_AI::tr_Player, "the \"Player\"-tagged object found at the first frame")
            .state("f_RotSpeed", &Enemy_AI::f_RotSpeed, "turning factor per second, fixed")
            .state("f_MoveSpeed", &Enemy_AI::f_MoveSpeed, "forward speed, world units per second, fixed");
    }

    void onFirstFrame() override;
    void onFrame(float dt) override;

private:
    Ref<GameObject> tr_Player;
    float f_RotSpeed = 3.0f;  // turning factor per second
    float f_MoveSpeed = 3.0f; // units per second
};

} // namespace lantern
