/*
 * Records the active scene's build index in the component's own state and in the settings store.
 */
#include "game/flow/SaveButton.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"

namespace lantern {

void SaveButton::SaveTheGame() {
    currentSceneIndex = engine().scenes().activeBuildIndex();
    engine().store().setInt("SavedScene", currentSceneIndex);
}

} // namespace lantern
