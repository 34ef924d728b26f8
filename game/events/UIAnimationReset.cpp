#include "game/events/UIAnimationReset.h"

#include "engine/scene/FieldProblem.h"

namespace lantern {

void UIAnimationReset::onEnabled() {
    Animator* controller = requireReference(*this, reported_, animator, "animator", Outcome::NotDone,
                                            "the animation is not restarted");
    if (!controller)
        return;
    controller->rebind();
    controller->update(0.0f); // applies the reset now, so the play below is not dropped with it
    controller->play(stateName, -1, 0.0f);
}

} // namespace lantern
