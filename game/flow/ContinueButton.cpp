/*
 * Reads the build index under "SavedScene" afresh on each call, so a save made meanwhile counts.
 */
#include "game/flow/ContinueButton.h"

#include "engine/core/Engine.h"
#include "engine/store/SettingsStore.h"

namespace lantern {

void ContinueButton::ContinueGame() {
    sceneToContinue = engine().store().getInt("SavedScene", 0);
    if (sceneToContinue != 0)
        engine().scenes().loadScene(sceneToContinue);
}

} // namespace lantern
