#include "game/flow/SceneSwitchButtons.h"

#include "engine/app/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"

namespace lantern {

void SceneSwitchButtons::saveLeavingScene() {
    SettingsStore& store = engine().store();
    store.setInt("LoadSaved", 1);
    store.setInt("SavedScene", engine().scenes().activeBuildIndex());
}

void SceneSwitchButtons::switchTo(std::string_view sceneName) {
    // The load takes effect after this frame, so the active scene is still the one being left.
    saveLeavingScene();
    engine().scenes().loadScene(sceneName);
}

void SceneSwitchButtons::QuitGame() {
    saveLeavingScene();
    engine().app().quit();
}

} // namespace lantern
