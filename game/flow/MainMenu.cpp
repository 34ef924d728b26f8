/*
 * NewGame loads a scene by its name, while LoadGame loads one by the stored index and does nothing
 * until the marker reads 1.
 */
#include "game/flow/MainMenu.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"

namespace lantern {

void MainMenu::NewGame() {
    engine().scenes().loadScene("Scene 1");
}

void MainMenu::LoadGame() {
    SettingsStore& store = engine().store();
    if (store.getInt("LoadSaved", 0) != 1)
        return;
    engine().scenes().loadScene(store.getInt("SavedScene", 0));
}

} // namespace lantern
