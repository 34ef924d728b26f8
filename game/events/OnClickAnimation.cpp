/*
 * Polls the input each frame and sets one animator trigger when a press begins.
 */
#include "game/events/OnClickAnimation.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <algorithm>

namespace lantern {

// The Animator is looked up only here, so one added later is not picked up.
void OnClickAnimation::onFirstFrame() {
    anim1 = Ref<Animator>(gameObject().getComponent<Animator>());
}

void OnClickAnimation::onFrame(float /*dt*/) {
    if (!pressedThisFrame())
        return;
    if (Animator* controller = anim1.get()) {
        reported_.clear("animator");
        controller->setTrigger(kTrigger);
    } else {
        reportProblemOnce(*this, reported_, "animator", Outcome::NotDone,
                          "the object has no Animator (or it was destroyed); clicks fire nothing");
    }
}

bool OnClickAnimation::pressedThisFrame() const {
    const Input& input = engine().input();
    if (input.getKeyDown(Key::Mouse0))
        return true;
    // Only touches in their Began phase count, so a held finger does not fire again; two fingers
    // landing in one frame fire once.
    const auto touches = input.touches();
    return std::any_of(touches.begin(), touches.end(),
                       [](const Touch& t) { return t.phase == TouchPhase::Began; });
}

} // namespace lantern
