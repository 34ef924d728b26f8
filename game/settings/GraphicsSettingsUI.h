#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

#include <vector>

namespace lantern {

// A three-level graphics chooser: low (0), medium (1) and high (2), two buttons per level, a
// checkmark shown on the saved level. The choice is applied at once, stored under
// "GraphicsQuality" and saved; the next scene applies it through QualityLoader. Its click
// listeners are added on every enable and removed on every disable, so they never double.
class GraphicsSettingsUI : public Component {
public:
    // Tombol UI: two buttons per level, both doing the same.
    Ref<Button> lowButton1;
    Ref<Button> lowButton2;
    Ref<Button> mediumButton1;
    Ref<Button> mediumButton2;
    Ref<Button> highButton1;
    Ref<Button> highButton2;
    // Ceklis UI: each shown only while its level is the saved one.
    Ref<GameObject> lowCheckmark;
    Ref<GameObject> mediumCheckmark;
    Ref<GameObject> highCheckmark;

    void SetQuality(int level);
    // Shows the checkmark of level only; any other level hides all three.
    void UpdateCheckmarks(int level);

    void onEnabled() override;
    void onDisabled() override;

    static void reflect(TypeBuilder<GraphicsSettingsUI>& t) {
        t.describe("A three-level graphics chooser (low, medium, high): applies, stores and saves the level, "
                   "with a checkmark on the saved one.");
        t.field("lowButton1", &GraphicsSettingsUI::lowButton1, "chooses low")
            .field("lowButton2", &GraphicsSettingsUI::lowButton2, "chooses low")
            .field("mediumButton1", &GraphicsSettingsUI::mediumButton1, "chooses medium")
            .field("mediumButton2", &GraphicsSettingsUI::mediumButton2, "chooses medium")
            .field("highButton1", &GraphicsSettingsUI::highButton1, "chooses high")
            .field("highButton2", &GraphicsSettingsUI::highButton2, "chooses high")
            .field("lowCheckmark", &GraphicsSettingsUI::lowCheckmark, "shown while low is saved")
            .field("mediumCheckmark", &GraphicsSettingsUI::mediumCheckmark, "shown while medium is saved")
            .field("highCheckmark", &GraphicsSettingsUI::highCheckmark, "shown while high is saved")
            .operation("SetQuality", &GraphicsSettingsUI::SetQuality, "applies and stores a level, 0..2")
            .operation("UpdateCheckmarks", &GraphicsSettingsUI::UpdateCheckmarks,
                       "shows the checkmark of that level");
    }

private:
    void listen(const Ref<Button>& button, const char* field, int level);
    void show(const Ref<GameObject>& checkmark, const char* field, bool shown);
    bool present(bool found, bool assigned, const char* field);

    std::vector<Connection> listeners_; // the run-time click listeners, removed on disable
    ReportOnce reported_;
};

} // namespace lantern
