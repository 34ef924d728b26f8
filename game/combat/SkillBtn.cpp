#include "game/combat/SkillBtn.h"

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"

#include <cmath>

namespace lantern {

void SkillBtn::OnClickBtn() {
    if (cool)
        return;
    cool = true;
    // Locked before the routine starts: its first step runs at once and may already end the
    // cooldown (a frame as long as coolTime), and the unlock must come after the lock.
    setInteractable(false);
    startRoutine(CoolDown(), "CoolDown");
}

Routine SkillBtn::CoolDown() {
    cooldown = 0.0f;
    for (;;) {
        // Scaled frame time: nothing passes while the game is paused.
        cooldown += engine().time().deltaTime();
        const float length = coolLength();
        showGauge(length);
        if (cooldown >= length) {
            cool = false;
            stopRoutine("CoolDown"); // ends this routine once this step returns
            setInteractable(true);
            co_return;
        }
        co_await nextFrame();
    }
}

float SkillBtn::coolLength() {
    if (!std::isnan(coolTime))
        return coolTime;
    // NaN would never be reached: the button would stay locked for good.
    reportFieldOnce(*this, reported_, Outcome::Fallback, "coolTime", "is not a number; using 0");
    return 0.0f;
}

void SkillBtn::showGauge(float length) {
    Image* gauge = cdImg.get();
    if (!gauge) {
        reportFieldOnce(*this, reported_, Outcome::NotDone, "cdImg", "is not set; the cooldown is not shown");
        return;
    }
    // No length at all reads as already full.
    gauge->setFillAmount(length > 0.0f ? cooldown / length : 1.0f);
}

void SkillBtn::setInteractable(bool interactable) {
    Button* button = gameObject().getComponent<Button>();
    if (!button) {
        reportProblemOnce(*this, reported_, "Button", Outcome::NotDone,
                          "the object has no Button; only the cooldown runs");
        return;
    }
    button->interactable = interactable;
}

} // namespace lantern
