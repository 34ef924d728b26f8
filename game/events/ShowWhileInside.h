#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A panel on a trigger volume that is there while the player is: hidden from the first frame,
// shown while a "Player" collider is inside, hidden when the last one leaves, as often as the
// player comes back (a keypad by its door).
class ShowWhileInside : public Component {
public:
    Ref<GameObject> panel;

    void onFirstFrame() override;
    void onTriggerEnter(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void reflect(TypeBuilder<ShowWhileInside>& t) {
        t.describe(
            "A panel shown while a \"Player\" collider is inside this trigger volume, hidden otherwise.");
        t.needsTag("Player").needsEnteringBody();
        t.field("panel", &ShowWhileInside::panel, "the panel shown while the player is inside");
    }

private:
    void show(bool shown);

    int inside_ = 0; // "Player" colliders inside: a player may carry more than one
    ReportOnce reported_;
};

} // namespace lantern
