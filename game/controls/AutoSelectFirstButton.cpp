#include "game/controls/AutoSelectFirstButton.h"

#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/UiSystem.h"

namespace lantern {

void AutoSelectFirstButton::onEnabled() {
    SelectButton();
}

// Again once the frame starts: another behaviour enabled after this one in the same panel may
// have moved the selection.
void AutoSelectFirstButton::onFirstFrame() {
    SelectButton();
}

void AutoSelectFirstButton::SelectButton() {
    Button* button = targetButton.get();
    if (!button) {
        log().error("No Button assigned. Please drag and drop a Button to the 'Target Button' field in the "
                    "Inspector.");
        return;
    }
    engine().ui().setSelected(&button->gameObject());
    log().info("Selected button: {}", button->gameObject().name());
}

} // namespace lantern
