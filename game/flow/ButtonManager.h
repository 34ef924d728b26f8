#pragma once

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace lantern {

// Starts a game by loading a scene in the background behind a loading indicator, or quits.
class ButtonManager : public Component {
public:
    Ref<GameObject> loadingSpinner; // shown while the load runs; may be empty

    // Returns at once; the load runs as the frame routine "LoadSceneAsync". Writes no key.
    void NewGameBtn(const std::string& newGameLevel);
    void ExitGameBtn();

    static void reflect(TypeBuilder<ButtonManager>& t) {
        t.describe("Loads a scene in the background behind a loading indicator, or quits.");
        t.field("loadingSpinner", &ButtonManager::loadingSpinner, "shown while the load runs; may be null")
            .operation("NewGameBtn", &ButtonManager::NewGameBtn, "starts loading the named scene")
            .operation("ExitGameBtn", &ButtonManager::ExitGameBtn, "quits the application");
    }

private:
    // The spinner is never hidden here: it goes away with its scene when the new one replaces it.
    Routine LoadSceneAsync(std::string sceneName);
};

} // namespace lantern
