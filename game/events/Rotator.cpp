/*
 * Turns the object by speed times dt each frame, about a vertical axis through the position stored
 * at creation.
 */
#include "game/events/Rotator.h"

#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace lantern {

void Rotator::onCreated() {
    pivot = transform().position();
}

void Rotator::onFrame(float dt) {
    const float degrees = speed * dt;
    if (!std::isfinite(degrees)) {
        reportFieldOnce(*this, reported_, Outcome::NotDone, "speed",
                        "is not a finite number; the object does not turn");
        return;
    }
    reported_.clear("speed");
    const Quat turn = glm::angleAxis(glm::radians(degrees), axes::up);
    Transform& t = transform();
    // The offset from pivot turns too, so an object moved off it orbits; normalizing stops
    // rounding error from building up.
    t.setPositionAndRotation(pivot + turn * (t.position() - pivot), glm::normalize(turn * t.rotation()));
}

} // namespace lantern
