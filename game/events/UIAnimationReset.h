#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace lantern {

// Restarts a UI animation from a named state every time its panel is shown (this behaviour is
// enabled), wherever it was left.
class UIAnimationReset : public Component {
public:
    Ref<Animator> animator;
    std::string stateName = "NamaStateAwal"; // the state to restart from

    void onEnabled() override;

    static void reflect(TypeBuilder<UIAnimationReset>& t) {
        t.describe("Restarts a UI animation from a named state every time its panel is shown.");
        t.field("animator", &UIAnimationReset::animator, "the animation controller")
            .field("stateName", &UIAnimationReset::stateName, "the state it restarts from");
    }

private:
    ReportOnce reported_;
};

} // namespace lantern
