#include "engine/animation/Animation.h"

#include "engine/animation/Animator.h"

#include <algorithm>

namespace lantern {

void Animation::add(Animator& animator) {
    if (std::find(animators_.begin(), animators_.end(), &animator) == animators_.end())
        animators_.push_back(&animator);
}

void Animation::remove(Animator& animator) {
    std::erase(animators_, &animator);
}

void Animation::update(float dt) {
    // A paused game (time scale 0) holds every animator as it is, pending triggers and plays too.
    if (!(dt > 0.0f))
        return;
    // Updates call no game code, so the list cannot change during the walk.
    for (Animator* animator : animators_)
        animator->update(dt);
}

} // namespace lantern
