#pragma once

#include <vector>

namespace lantern {

class Animator;

// The live animators, advanced once a frame after the frame ticks (and navigation) by the scaled
// frame time.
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
