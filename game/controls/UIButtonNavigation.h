#pragma once

#include "engine/core/Object.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

#include <vector>

namespace lantern {

// Moves the UI selection through an ordered list of buttons with the arrow keys or gamepad 1
// buttons 4 to 7 (up/down when isVertical, else left/right), wrapping at both ends, and keeps
// the selection inside the list: anything else selected (a touch on another element) is put
// back on the current button at the next frame. The inputs are examined at most once every
// joystickCooldown seconds of game time, so a held gamepad button repeats about five times a
// second and nothing moves while the game is paused.
class UIButtonNavigation : public Component {
public:
    std::vector<Ref<Button>> buttons; // in navigation order
    Ref<Button> firstSelectedButton;  // selected first when it is listed
    bool isVertical = true;

    void onEnabled() override;
    void onFirstFrame() override;
    void onFrame(float dt) override;

    static void reflect(TypeBuilder<UIButtonNavigation>& t) {
        t.describe("Moves the selection through a list of buttons with arrows or the gamepad, wrapping, and "
                   "keeps it inside the list.");
        t.field("buttons", &UIButtonNavigation::buttons, "the buttons, in navigation order")
            .field("firstSelectedButton", &UIButtonNavigation::firstSelectedButton,
                   "selected first when listed")
            .field("isVertical", &UIButtonNavigation::isVertical,
                   "true: up and down move; false: left and right")
            .operation("SelectFirstButton", &UIButtonNavigation::SelectFirstButton,
                       "selects the first button");
        t.state("currentIndex", &UIButtonNavigation::currentIndex,
                "index in buttons of the button last selected here")
            .state("joystickCooldown", &UIButtonNavigation::joystickCooldown,
                   "class-wide constant: seconds between input examinations")
            .state("lastInputTime", &UIButtonNavigation::lastInputTime,
                   "game time of the last input examination, seconds");
    }

private:
    static constexpr float joystickCooldown = 0.2f; // seconds between input examinations

    // Registered so that the delayed call of each enable can name it.
    void SelectFirstButton();
    void step(int direction);
    void restrictSelection();
    // Clears the selection first so its visuals refresh even when the same button comes again.
    void selectFresh(int index);
    // The listed button's object, or null (reported once per index) for an empty entry.
    GameObject* buttonObject(int index);

    int currentIndex = 0;       // in buttons, of the button last selected here
    double lastInputTime = 0.0; // game time of the last input examination, seconds
    ReportOnce reported_;
};

} // namespace lantern
