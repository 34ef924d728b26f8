#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Pins the frame pacing at a scene-set rate with vertical sync off, and puts it back on the next
// frame whenever other code sets another target. An alternative to Force60FPS: with both in one
// scene and a target other than 60, each sets its own value every frame.
class TargetFrameRate : public Component {
public:
    int target = 60; // frames per second

    void onFirstFrame() override;
    void onFrame(float dt) override;

    static void reflect(TypeBuilder<TargetFrameRate>& t) {
        t.describe("Holds the frame rate at a scene-set target with vertical sync off.");
        t.field("target", &TargetFrameRate::target, "frames per second");
    }
};

} // namespace lantern
