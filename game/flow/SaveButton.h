#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Saves the current scene as the one to continue from; loads nothing.
class SaveButton : public Component {
public:
    void SaveTheGame();

    static void reflect(TypeBuilder<SaveButton>& t) {
        t.describe("Saves the current scene as the one to continue from.");
        t.operation("SaveTheGame", &SaveButton::SaveTheGame, "stores the active scene's build index")
            .state("currentSceneIndex", &SaveButton::currentSceneIndex,
                   "build index last written to the saved scene; 0 before any save");
    }

private:
    int currentSceneIndex = 0; // the build index last written to "SavedScene"
};

} // namespace lantern
