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
        t.field("animator", &UIAnimationReset::animator).field("stateName", &UIAnimationReset::stateName);
    }

private:
    ReportOnce reported_;
};

} // namespace lantern
