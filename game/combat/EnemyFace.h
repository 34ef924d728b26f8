#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace lantern {

// Turns (only) to face the object tagged playerTag, by rotationSpeed x frame time of the
// remaining angle each frame; about the vertical axis only unless allowVerticalRotation. The
// player is searched for again once per second of game time, so one that appears, respawns or
// goes away is picked up or dropped within a second.
class EnemyFace : public Component {
public:
    std::string playerTag = "Player";
    float rotationSpeed = 5.0f; // turning factor per second
    bool allowVerticalRotation = false;

    void onFirstFrame() override;
    void onFrame(float dt) override;

    static void reflect(TypeBuilder<EnemyFace>& t) {
        t.describe("Turns to face the object tagged playerTag, about the vertical axis unless allowed; the "
                   "player is looked for once a second.");
        t.field("playerTag", &EnemyFace::playerTag, "tag of the object faced", FieldNames::Tag)
            .field("rotationSpeed", &EnemyFace::rotationSpeed, "fraction of the remaining turn per second")
            .field("allowVerticalRotation", &EnemyFace::allowVerticalRotation,
                   "true: also pitches toward the player")
            .state("player", &EnemyFace::player, "the object found by the last search, or null");
    }

private:
    // Never ends; stops with the object (deactivation or destruction).
    Routine FindPlayerRoutine();
    GameObject* findPlayer();

    Ref<GameObject> player;
    ReportOnce reported_;
};

} // namespace lantern
