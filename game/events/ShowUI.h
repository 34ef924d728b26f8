#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A timed hint on a trigger volume: a "Player" entry shows uiObject, and 5 s of game time later
// the hint and this trigger's own object are destroyed, so the hint shows once per scene load.
class ShowUI : public Component {
public:
    Ref<GameObject> uiObject; // the hint

    void onFirstFrame() override;
    void onTriggerEnter(Collider& other) override;

    static void reflect(TypeBuilder<ShowUI>& t) {
        t.describe("A timed hint on a trigger volume: a \"Player\" entry shows it, and 5 s later the hint "
                   "and the trigger go.");
        t.needsTag("Player").needsEnteringBody();
        t.field("uiObject", &ShowUI::uiObject, "the hint");
    }

private:
    Routine WaitForSec();

    ReportOnce reported_;
};

} // namespace lantern
