#pragma once

#include <vector>

namespace lantern {

class Animator;

// The live animators (registered from onEnabled to onDisabled), advanced once a frame after the
// frame ticks (and navigation) by the scaled frame time. A frame of no game time (time scale 0)
// leaves them as they are; in edit mode none registers and none advances.
class Animation {
public:
    void add(Animator& animator);
    void remove(Animator& animator);
    void update(float dt);
    const std::vector<Animator*>& animators() const { return animators_; }

private:
    std::vector<Animator*> animators_;
};

} // namespace lantern
