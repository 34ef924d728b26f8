#pragma once

#include "engine/core/Object.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Button.h"

namespace lantern {

// Selects one button whenever its panel is shown: when enabled, and again on the first frame
// (after everything else of the panel has come up).
class AutoSelectFirstButton : public Component {
public:
    void onEnabled() override;
    void onFirstFrame() override;

    static void reflect(TypeBuilder<AutoSelectFirstButton>& t) {
        t.describe("Selects a button whenever its panel is shown.");
        t.field("targetButton", &AutoSelectFirstButton::targetButton, "the button selected");
    }

private:
    void SelectButton();

    Ref<Button> targetButton;
};

} // namespace lantern
