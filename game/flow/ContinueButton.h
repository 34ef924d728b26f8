#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// Continues from the saved scene; build index 0 (the menu itself, or nothing saved) does nothing.
class ContinueButton : public Component {
public:
    void ContinueGame();

    static void reflect(TypeBuilder<ContinueButton>& t) {
        t.describe("Continues from the saved scene; with nothing saved it does nothing.");
        t.operation("ContinueGame", &ContinueButton::ContinueGame, "loads the saved scene")
            .state("sceneToContinue", &ContinueButton::sceneToContinue,
                   "build index last read from the saved scene; 0: nothing to continue");
    }

private:
    int sceneToContinue = 0; // the build index last read from "SavedScene"
};

} // namespace lantern
