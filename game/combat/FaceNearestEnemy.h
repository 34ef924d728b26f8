#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

#include <string>
#include <vector>

namespace lantern {

// Aim buttons for touch play: a press turns the player toward the nearest active object that
// carries one of the button's tags, by rotationSpeed x frame time of the remaining angle (once
// per press, about the vertical axis only). Nearest is by straight-line distance in 3D, with no
// range limit; among equally near targets the first found wins (tag list order, then the
// engine's order).
class FaceNearestEnemy : public Component {
public:
    struct EnemyButton {
        static constexpr const char* kRecordName = "FaceNearestEnemy.EnemyButton";

        std::vector<std::string> tags; // tags of the objects that count as targets
        Ref<Button> button;            // the button that triggers the aim

        static void reflect(RecordBuilder<EnemyButton>& r) {
            r.field("tags", &EnemyButton::tags, "tags of the targets this button aims at", FieldNames::Tag)
                .field("button", &EnemyButton::button, "the UI button");
        }
    };

    Ref<GameObject> playerTransform; // measured from and turned
    float rotationSpeed = 0.0f;      // turning factor per second; 0 never turns
    std::vector<EnemyButton> enemyButtons;

    void onFirstFrame() override;
    void onDestroyed() override;

    static void reflect(TypeBuilder<FaceNearestEnemy>& t) {
        t.describe("Aim buttons: a press turns the player toward the nearest active object with one of the "
                   "button's tags.");
        using F = FaceNearestEnemy;
        t.field("playerTransform", &F::playerTransform, "the player, measured from and turned")
            .field("rotationSpeed", &F::rotationSpeed,
                   "fraction of the remaining turn per second; 0 never turns")
            .field("enemyButtons", &F::enemyButtons, "each button with the tags it aims at");
    }

private:
    void FaceNearestEnemyWithTags(const std::vector<std::string>& tags);
    Transform* FindNearestEnemyWithTags(const std::vector<std::string>& tags);
    void RotateTowards(const Transform& target);
    Transform* player();

    std::vector<Connection> listeners_;
    ReportOnce reported_;
};

} // namespace lantern
