#pragma once

#include "engine/animation/Animator.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Fires the animation trigger "SilSpell" of the controller on this object on every press of the
// primary mouse button or new touch, anywhere on the screen (over UI elements too).
class OnClickAnimation : public Component {
public:
    static constexpr const char* kTrigger = "SilSpell";

    void onFirstFrame() override;
    void onFrame(float dt) override;

    static void reflect(TypeBuilder<OnClickAnimation>& t) {
        t.describe("Fires the \"SilSpell\" trigger of its object's animator on every press, anywhere on the "
                   "screen.");
        t.needsComponent("Animator");
        t.state("anim1", &OnClickAnimation::anim1,
                "the animation controller on this object, taken on the first frame");
    }

private:
    bool pressedThisFrame() const;

    Ref<Animator> anim1; // on this object
    ReportOnce reported_;
};

} // namespace lantern
