#pragma once

#include "engine/core/Object.h"
#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// The in-game pause menu. Escape or the "Fire3" button toggles the pause panel and stops game
// time; the panel's being active in the hierarchy is the paused state. Each panel change moves
// the ui selection (cleared first, then set) so the menus can be driven by keys and gamepads.
class Menu : public Component {
public:
    Ref<GameObject> pauseMenu;
    Ref<GameObject> optionsMenu;
    Ref<GameObject> pauseFirstButton;
    Ref<GameObject> optionsFirstButton;
    Ref<GameObject> optionsClosedButton;

    // Runs at time scale 0 too, so the toggle works while paused.
    void onFrame(float dt) override;

    void PauseUnpause();
    void OpenOptions();
    void CloseOptions();

    static void reflect(TypeBuilder<Menu>& t) {
        t.describe("The in-game pause menu: Escape or \"Fire3\" toggles the pause panel and stops game time; "
                   "the selection follows each panel.");
        t.field("pauseMenu", &Menu::pauseMenu, "the pause panel; active means paused")
            .field("optionsMenu", &Menu::optionsMenu, "the options panel")
            .field("pauseFirstButton", &Menu::pauseFirstButton, "selected when the pause panel opens")
            .field("optionsFirstButton", &Menu::optionsFirstButton, "selected when the options open")
            .field("optionsClosedButton", &Menu::optionsClosedButton, "selected when the options close")
            .operation("PauseUnpause", &Menu::PauseUnpause, "toggles the pause")
            .operation("OpenOptions", &Menu::OpenOptions, "shows the options over the pause panel")
            .operation("CloseOptions", &Menu::CloseOptions, "back from the options to the pause panel");
    }

private:
    // The panel, or null (reported once per field) when the scene left it empty or it was destroyed.
    GameObject* panel(const Ref<GameObject>& field, const char* fieldName);
    void select(const Ref<GameObject>& button);

    ReportOnce reported_;
};

} // namespace lantern
