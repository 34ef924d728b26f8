#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/EventHook.h"

namespace lantern {

// A UI slider: a value kept inside minValue..maxValue. Every change of the value, by the player
// or by code, raises onValueChanged with the new value; setting the value it already has does
// not. A pointer pressed on it selects it, runs onPress once and sets the value where it is across
// the slider's rectangle (left end minValue); dragged, the value follows it.
class Slider : public Component {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    float value = 0.0f;
    bool interactable = true;
    bool raycastTarget = true; // false: pointers pass through (a bar that only shows a value)
    EventHook<float> onValueChanged;
    EventHook<> onPress; // once per press (a click sound), not per change of the value

    // Clamped to the range; NaN is refused with a warning.
    void setValue(float v);
    // The value as a fraction of the range (0 when the range is empty).
    float normalizedValue() const;

    // A scene value outside the range is clamped silently, as the slider would show it.
    void onCreated() override;
    void onPointerDown(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;

    static void reflect(TypeBuilder<Slider>& t) {
        t.describe(
            "A UI slider: a value kept within minValue..maxValue; onValueChanged runs on every change.");
        t.field("minValue", &Slider::minValue, "lowest value")
            .field("maxValue", &Slider::maxValue, "highest value")
            .field("value", &Slider::value, "current value, kept in the range")
            .field("interactable", &Slider::interactable, "false ignores the pointer, drawn dimmed")
            .field("raycastTarget", &Slider::raycastTarget,
                   "false: pointers pass through it, drawn as it is (a bar that only shows a value)")
            .field("onValueChanged", &Slider::onValueChanged, "runs with the new value on every change")
            .field("onPress", &Slider::onPress,
                   "runs once when a pointer presses it, before the value follows")
            .operation("SetValue", &Slider::setValue, "sets the value, clamped to the range; NaN is refused");
    }

private:
    float clamped(float v) const;
    // The value under a pointer at `position` (screen pixels) across the slider's rectangle.
    void follow(const Vec2& position);
};

} // namespace lantern
