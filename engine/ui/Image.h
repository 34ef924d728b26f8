#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// A UI picture. Shown while the component is enabled and its object active; fillAmount (0..1)
// is how much of it is drawn.
class Image : public Component {
public:
    Sprite sprite;
    Color color = colors::white;
    float fillAmount = 1.0f;
    bool raycastTarget = true; // takes pointer events (engine/ui/EventSystem.h)

    // Clamps to 0..1; NaN is refused with a warning.
    void setFillAmount(float amount);

    // A scene value outside 0..1 is clamped, with a warning.
    void onCreated() override;

    static void reflect(TypeBuilder<Image>& t) {
        t.describe("A UI picture in a rectangle; fillAmount draws part of it (a gauge).");
        t.field("sprite", &Image::sprite, "the picture; null: a plain rectangle")
            .field("color", &Image::color, "tint, RGBA 0..1")
            .field("fillAmount", &Image::fillAmount, "fraction drawn, 0..1")
            .field("raycastTarget", &Image::raycastTarget, "true: takes pointer events");
    }
};

} // namespace lantern
