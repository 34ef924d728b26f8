#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Main-menu actions: start a new game, or continue from the scene left by the last scene switch.
class MainMenu : public Component {
public:
    // Loads "Scene 1"; the saved scene is left as it is, so a later continue still finds it.
    void NewGame();
    // Loads the saved scene, but only once a scene switch has marked it ("LoadSaved" = 1).
    void LoadGame();

    static void reflect(TypeBuilder<MainMenu>& t) {
        t.describe("Main-menu actions: start a new game, or continue from the saved scene.");
        t.operation("NewGame", &MainMenu::NewGame, "loads the first gameplay scene, keeping the saved one")
            .operation("LoadGame", &MainMenu::LoadGame,
                       "loads the saved scene, once a scene switch has marked it usable");
    }
};

} // namespace lantern
