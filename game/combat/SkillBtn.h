#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"

#include <string>

namespace lantern {

class Button;

// The cooldown of one skill button (on the button's own object). A press locks the button and
// fills the gauge from empty to full over coolTime seconds of game time, counting the frame of
// the press; the button unlocks on the frame the summed frame times reach coolTime and the gauge
// stays full. The cooldown only advances while the object is active: deactivated mid-way, the
// button stays locked until the behaviour is created anew.
class SkillBtn : public Component {
public:
    std::string skillName; // for the designer; nothing reads it
    float coolTime = 0.0f; // seconds
    Ref<Image> cdImg;      // the cooldown gauge

    // Bound to the button's click hook in the scene, next to the skill's own actions.
    void OnClickBtn();

    static void reflect(TypeBuilder<SkillBtn>& t) {
        t.describe("A skill button's cooldown: a press locks it and fills the gauge over coolTime seconds of "
                   "game time.");
        t.field("skillName", &SkillBtn::skillName, "the skill's name, for the designer")
            .field("coolTime", &SkillBtn::coolTime, "cooldown, seconds of game time")
            .field("cdImg", &SkillBtn::cdImg, "the image whose fill shows the cooldown")
            .operation("OnClickBtn", &SkillBtn::OnClickBtn, "starts the cooldown")
            .state("cooldown", &SkillBtn::cooldown, "seconds of game time elapsed in the current cooldown")
            .state("cool", &SkillBtn::cool, "a cooldown is running: presses are ignored");
    }

private:
    Routine CoolDown();
    void setInteractable(bool interactable);
    // coolTime, or 0 when the scene gave NaN (logged once).
    float coolLength();
    void showGauge(float length);

    float cooldown = 0.0f; // seconds elapsed in the current cooldown
    bool cool = false;     // a cooldown is running
    ReportOnce reported_;
};

} // namespace lantern
