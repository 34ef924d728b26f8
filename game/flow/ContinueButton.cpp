/*
 * Reads the saved build index afresh on each call and loads that scene unless the index is 0.
 */
#include "game/flow/ContinueButton.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/SettingsStore.h"

namespace lantern {

void ContinueButton::ContinueGame() {
    sceneToContinue = engine().store().getInt("SavedScene", 0);
    if (sceneToContinue != 0)
        engine().scenes().loadScene(sceneToContinue);
}

} // namespace lantern
