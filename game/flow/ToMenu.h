#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Back to the main menu, remembering the scene being left; "LoadSaved" is not touched.
class ToMenu : public Component {
public:
    void LoadMainMenu();

    static void reflect(TypeBuilder<ToMenu>& t) {
        t.describe("Goes back to the main menu, remembering the scene left.");
        t.operation("LoadMainMenu", &ToMenu::LoadMainMenu, "saves the current scene and loads the menu")
            .state("currentSceneIndex", &ToMenu::currentSceneIndex,
                   "build index last written to the saved scene; 0 before any save");
    }

private:
    int currentSceneIndex = 0; // the build index last written to "SavedScene"
};

} // namespace lantern
