#include "game/flow/ToMenu.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"

namespace lantern {

void ToMenu::LoadMainMenu() {
    // Read before requesting the load: the scene being left is the one to remember.
    currentSceneIndex = engine().scenes().activeBuildIndex();
    engine().store().setInt("SavedScene", currentSceneIndex);
    engine().scenes().loadScene(0);
}

} // namespace lantern
