#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// An interaction zone on a trigger volume: while anything is inside, the prompt `ui` shows; the
// frame the player (a collider tagged "Player") inside presses E, `objToTP` is moved to the world
// position of `tpLoc` (its rotation is kept), and `onTeleport` fires after the move, for the sound
// and sight of it. Any collider leaving hides the prompt.
class Teleport : public Component {
public:
    Ref<GameObject> ui;      // the prompt
    Ref<GameObject> objToTP; // what is moved, normally the player
    Ref<GameObject> tpLoc;   // the destination: its world position
    EventHook<> onTeleport;

    void onFirstFrame() override;
    void onTriggerStay(Collider& other) override;
    void onTriggerExit(Collider& other) override;

    static void reflect(TypeBuilder<Teleport>& t) {
        t.describe("An interaction zone: a prompt shows while anything is inside; the player pressing E "
                   "inside is moved to tpLoc.");
        t.needsTag("Player").needsEnteringBody();
        t.field("ui", &Teleport::ui, "the prompt")
            .field("objToTP", &Teleport::objToTP, "what is moved, normally the player")
            .field("tpLoc", &Teleport::tpLoc, "the destination's object")
            .field("onTeleport", &Teleport::onTeleport, "runs after each teleport");
    }

private:
    void showPrompt(bool shown);

    ReportOnce reported_;
};

} // namespace lantern
