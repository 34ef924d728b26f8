/*
 * Keeps a count of the "Player" colliders inside and shows the panel while it is above zero.
 */
#include "game/events/ShowWhileInside.h"

#include "engine/physics/Collider.h"
#include "engine/scene/FieldProblem.h"

namespace lantern {

void ShowWhileInside::onFirstFrame() {
    // A player placed inside before the first frame has entered already.
    show(inside_ > 0);
}

void ShowWhileInside::onTriggerEnter(Collider& other) {
    if (!other.gameObject().compareTag("Player"))
        return;
    ++inside_;
    show(true);
}

void ShowWhileInside::onTriggerExit(Collider& other) {
    // An exit without a counted entry is ignored, so the count cannot go negative.
    if (!other.gameObject().compareTag("Player") || inside_ == 0)
        return;
    // With two colliders inside, the first exit leaves 1 and the panel stays.
    if (--inside_ == 0)
        show(false);
}

void ShowWhileInside::show(bool shown) {
    if (GameObject* target =
            requireReference(*this, reported_, panel, "panel", Outcome::NotDone, "no panel is shown"))
        target->setActive(shown);
}

} // namespace lantern
