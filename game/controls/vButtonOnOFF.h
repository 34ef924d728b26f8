#pragma once

#include "engine/core/ReportOnce.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace lantern {

// Makes a UI button latch a virtual button: one press (SetDownState) holds the button Name down,
// the next releases it. SetUpState releases it without touching the latch, so after a down and
// an up the next down only clears the latch, and the one after presses again.
class vButtonOnOFF : public Component {
public:
    std::string Name; // the virtual button

    // For the button's event hooks in the scene.
    void SetDownState();
    void SetUpState();

    bool latched() const { return isInUse; }

    static void reflect(TypeBuilder<vButtonOnOFF>& t) {
        t.describe(
            "Makes a UI button latch a virtual button: one press holds it down, the next releases it.");
        t.field("Name", &vButtonOnOFF::Name, "the virtual button")
            .operation("SetDownState", &vButtonOnOFF::SetDownState, "presses or releases the latch")
            .operation("SetUpState", &vButtonOnOFF::SetUpState, "releases the button, keeping the latch");
        t.state("isInUse", &vButtonOnOFF::isInUse, "the latch: the virtual button is held by this behaviour");
    }

private:
    // False (reported once) when Name is empty.
    bool hasName();

    bool isInUse = false; // the latch: the button is held by this behaviour
    ReportOnce reported_;
};

} // namespace lantern
