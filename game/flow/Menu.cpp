/*
 * Turns a key or button press into a toggle between running and paused, and opens and closes the
 * options panel. No paused flag is stored: PauseUnpause reads the state back from the pause panel,
 * so panel and time scale are changed together.
 */
#include "game/flow/Menu.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/ui/UiSystem.h"

namespace lantern {

void Menu::onFrame(float /*dt*/) {
    const Input& input = engine().input();
    // Both in one frame still toggle once.
    if (input.getKeyDown(Key::Escape) || input.getButtonDown("Fire3"))
        PauseUnpause();
}

GameObject* Menu::panel(const Ref<GameObject>& field, const char* fieldName) {
    GameObject* object = field.get();
    if (!object)
        reportProblemOnce(*this, reported_, fieldName, Outcome::NotDone,
                          "{} is empty or destroyed; that panel is not shown", fieldName);
    return object;
}

void Menu::select(const Ref<GameObject>& button) {
    UiSystem& ui = engine().ui();
    ui.setSelected(nullptr);
    // An empty reference leaves nothing selected, since the old selection is already cleared.
    ui.setSelected(button.get());
}

void Menu::PauseUnpause() {
    GameObject* pause = panel(pauseMenu, "pauseMenu");
    // A missing panel counts as hidden, like one under a hidden parent: the game is running.
    if (pause && pause->activeInHierarchy()) {
        pause->setActive(false);
        engine().time().setTimeScale(1.0f);
        // The options are hidden along with the pause panel, so the next pause does not open with
        // them still showing.
        if (GameObject* options = panel(optionsMenu, "optionsMenu"))
            options->setActive(false);
        return;
    }
    if (pause)
        pause->setActive(true);
    engine().time().setTimeScale(0.0f);
    select(pauseFirstButton);
}

void Menu::OpenOptions() {
    if (GameObject* options = panel(optionsMenu, "optionsMenu"))
        options->setActive(true);
    select(optionsFirstButton);
}

void Menu::CloseOptions() {
    if (GameObject* options = panel(optionsMenu, "optionsMenu"))
        options->setActive(false);
    // OpenOptions left the pause panel as it was, so only the selection has to return.
    select(optionsClosedButton);
}

} // namespace lantern
