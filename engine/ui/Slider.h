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
        t.describe(
            "A UI slider: a value kept within minValue..maxValue; onValueChanged runs on every change.");
        t.field("minValue", &Slider::minValue, "lowest value")
            .field("maxValue", &Slider::maxValue, "highest value")
            .field("value", &Slider::value, "current value, kept in the range")
            .field("interactable", &Slider::interactable, "false ignores the pointer")
            .field("onValueChanged", &Slider::onValueChanged, "runs with the new value on every change")
            .operation("SetValue", &Slider::setValue, "sets the value, clamped to the range; NaN is refused");
    }

private:
    float clamped(float v) const;
};

} // namespace lantern
