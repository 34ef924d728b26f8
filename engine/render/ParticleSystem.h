#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A particle effect. The game only tells it to play; nothing is simulated headless, and the
// window draws a burst. The count of plays is what tests and dumps read.
class ParticleSystem : public Component {
public:
    void play() { ++playCount_; }
    int playCount() const { return playCount_; }

    static void reflect(TypeBuilder<ParticleSystem>& t) {
        t.describe("A particle effect; the game tells it to play, and the window draws a burst.");
        t.operation("Play", &ParticleSystem::play, "plays the effect once more (counted)");
    }

private:
    int playCount_ = 0;
};

} // namespace lantern
