#pragma once

#include "engine/scene/Component.h"

namespace lantern {

// Pins the frame pacing at 60 frames per second with vertical sync off, and puts 60 back on the
// next frame whenever other code sets another target.
class Force60FPS : public Component {
public:
    static constexpr int kFramesPerSecond = 60;

    void onCreated() override;
    void onFrame(float dt) override;
};

} // namespace lantern
