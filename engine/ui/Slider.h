#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"

namespace lantern {

// A UI slider: a value kept inside minValue..maxValue. Every change of the value, by the player
// or by code, raises onValueChanged with the new value; setting the value it already has does
// not.
class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool interactable = true;
    EventHook<float> onValueChanged;

    // Clamped to the range; NaN is refused with a warning.
    void setValue(float v);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;

    // A scene value outside the range is clamped silently, as the slider would show it.
    void onCreated() override;

    static void reflect(TypeBuilder<Slider>& t) {
        t.field("minValue", &Slider::minValue)
            .field("maxValue", &Slider::maxValue)
            .field("value", &Slider::value)
            .field("interactable", &Slider::interactable)
            .field("onValueChanged", &Slider::onValueChanged)
            .operation("SetValue", &Slider::setValue);
    }

private:
    float clamped(float v) const;
};

} // namespace lantern
