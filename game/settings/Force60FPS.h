#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Pins the frame pacing at 60 frames per second with vertical sync off, and puts 60 back on the
// next frame whenever other code sets another target.
class Force60FPS : public Component {
public:
    static void reflect(TypeBuilder<Force60FPS>& t) {
        t.describe("Holds the frame rate at 60 frames per second with vertical sync off.");
    }

    static constexpr int kFramesPerSecond = 60;

    void onCreated() override;
    void onFrame(float dt) override;
};

} // namespace lantern
