#include "game/flow/Menu.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/UiSystem.h"

namespace lantern {

void Menu::onFrame(float /*dt*/) {
    const Input& input = engine().input();
    // Both in one frame still toggle once.
    if (input.getKeyDown(Key::Escape) || input.getButtonDown("Fire3"))
        PauseUnpause();
}

GameObject* Menu::panel(const Ref<GameObject>& field, const char* fieldName, bool& reported) {
    GameObject* object = field.get();
    if (!object && !reported) {
        reported = true;
        log().error("Menu on '{}': {} is empty or destroyed; that panel is not shown.", gameObject().name(),
                    fieldName);
    }
    return object;
}

void Menu::select(const Ref<GameObject>& button) {
    UiSystem& ui = engine().ui();
    ui.setSelected(nullptr);
    ui.setSelected(button.get());
}

void Menu::PauseUnpause() {
    GameObject* pause = panel(pauseMenu, "pauseMenu", pauseMenuReported_);
    // A missing panel counts as hidden, like one under a hidden parent: the game is running.
    if (pause && pause->activeInHierarchy()) {
        pause->setActive(false);
        engine().time().setTimeScale(1.0f);
        if (GameObject* options = panel(optionsMenu, "optionsMenu", optionsMenuReported_))
            options->setActive(false);
        return;
    }
    if (pause)
        pause->setActive(true);
    engine().time().setTimeScale(0.0f);
    select(pauseFirstButton);
}

void Menu::OpenOptions() {
    if (GameObject* options = panel(optionsMenu, "optionsMenu", optionsMenuReported_))
        options->setActive(true);
    select(optionsFirstButton);
}

void Menu::CloseOptions() {
    if (GameObject* options = panel(optionsMenu, "optionsMenu", optionsMenuReported_))
        options->setActive(false);
    select(optionsClosedButton);
}

} // namespace lantern
