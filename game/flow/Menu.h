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
        t.field("pauseMenu", &Menu::pauseMenu)
            .field("optionsMenu", &Menu::optionsMenu)
            .field("pauseFirstButton", &Menu::pauseFirstButton)
            .field("optionsFirstButton", &Menu::optionsFirstButton)
            .field("optionsClosedButton", &Menu::optionsClosedButton)
            .operation("PauseUnpause", &Menu::PauseUnpause)
            .operation("OpenOptions", &Menu::OpenOptions)
            .operation("CloseOptions", &Menu::CloseOptions);
    }

private:
    // The panel, or null (reported once per field) when the scene left it empty or it was destroyed.
    GameObject* panel(const Ref<GameObject>& field, const char* fieldName);
    void select(const Ref<GameObject>& button);

    ReportOnce reported_;
};

} // namespace lantern
