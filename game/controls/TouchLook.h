#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A drag surface on a UI element: the last drag movement is published as one value for the
// whole process, for look code to read. A release clears it; a finger that stops without
// lifting leaves its last movement in place.
class TouchLook : public Component {
public:
    static void reflect(TypeBuilder<TouchLook>& t) {
        t.describe(
            "A drag surface on a UI element: publishes the last drag movement, class-wide, for look code.");
        t.state("TouchDist", &TouchLook::TouchDist, "class-wide: pixels the drag moved at its last update");
    }

    // Pixels the dragging pointer moved since its previous update. Only TouchLook writes it.
    static inline Vec2 TouchDist{0.0f, 0.0f};

    // Changes nothing, but takes the press so that its release comes to this element.
    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;
};

} // namespace lantern
