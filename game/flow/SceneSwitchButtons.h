#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <string_view>

namespace lantern {

// Jumps to one of the numbered gameplay scenes, or quits, remembering the scene being left and
// marking the save as usable by the main menu's continue ("LoadSaved" = 1).
class SceneSwitchButtons : public Component {
public:
    void LoadScene1() { switchTo("Scene 1"); }
    void LoadScene2() { switchTo("Scene 2"); }
    void LoadScene3() { switchTo("Scene 3"); }
    void LoadScene4() { switchTo("Scene 4"); }
    void LoadScene5() { switchTo("Scene 5"); }
    void LoadScene6() { switchTo("Scene 6"); }
    void LoadScene7() { switchTo("Scene 7"); }
    void LoadScene8() { switchTo("Scene 8"); }
    // Saves like a switch, then ends the application (sets are durable without a flush).
    void QuitGame();

    static void reflect(TypeBuilder<SceneSwitchButtons>& t) {
        t.describe("Jumps to a numbered gameplay scene, or quits, saving the scene left and marking the save "
                   "usable.");
        t.operation("LoadScene1", &SceneSwitchButtons::LoadScene1, "saves and loads \"Scene 1\"")
            .operation("LoadScene2", &SceneSwitchButtons::LoadScene2, "saves and loads \"Scene 2\"")
            .operation("LoadScene3", &SceneSwitchButtons::LoadScene3, "saves and loads \"Scene 3\"")
            .operation("LoadScene4", &SceneSwitchButtons::LoadScene4, "saves and loads \"Scene 4\"")
            .operation("LoadScene5", &SceneSwitchButtons::LoadScene5, "saves and loads \"Scene 5\"")
            .operation("LoadScene6", &SceneSwitchButtons::LoadScene6, "saves and loads \"Scene 6\"")
            .operation("LoadScene7", &SceneSwitchButtons::LoadScene7, "saves and loads \"Scene 7\"")
            .operation("LoadScene8", &SceneSwitchButtons::LoadScene8, "saves and loads \"Scene 8\"")
            .operation("QuitGame", &SceneSwitchButtons::QuitGame, "saves, then quits the application");
    }

private:
    void saveLeavingScene();
    void switchTo(std::string_view sceneName);
};

} // namespace lantern
