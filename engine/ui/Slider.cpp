/*
 * Turns pointer positions and numbers set by code into a value within the range. Press and drag
 * both end in follow(), which maps the pointer's x to a fraction of the on-screen width and passes
 * the result to setValue(), where clamping, comparison and notification happen. Creation corrects
 * the field directly, so it raises no change event.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <cmath>

namespace lantern {

float Slider::clamped(float v) const {
    // A range given upside down still bounds the value rather than leaving it unchecked.
    const float lo = std::min(minValue, maxValue);
    const float hi = std::max(minValue, maxValue);
    return std::clamp(v, lo, hi);
}

void Slider::setValue(float v) {
    if (std::isnan(v)) {
        log().warning("Slider on '{}': value NaN refused; it stays {}.", gameObject().path(),
                      formatFloat(value));
        return;
    }
    const float next = clamped(v);
    // Compared after clamping: at value 1 in 0..1, setting 5 raises nothing.
    if (next == value)
        return;
    value = next;
    onValueChanged.invoke(value);
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    return span == 0.0f ? 0.0f : (value - minValue) / span;
}

void Slider::onPointerDown(PointerEventData& event) {
    if (!live() || !interactable)
        return;
    service<UiSystem>().setSelected(&gameObject());
    onPress.invoke();
    follow(event.position);
}

void Slider::onDrag(PointerEventData& event) {
    if (live() && interactable)
        follow(event.position);
}

void Slider::follow(const Vec2& position) {
    const RectTransform* rect = gameObject().getComponent<RectTransform>();
    if (!rect)
        return;
    const UiRect r = rect->screenRect();
    // Written negated so that a NaN width is refused as well as zero.
    if (!(r.width > 0.0f) || !std::isfinite(r.x) || !std::isfinite(position.x))
        return;
    const float along = std::clamp((position.x - r.x) / r.width, 0.0f, 1.0f);
    // With a range of 10..20, x = 150 on a rectangle spanning 100..300 gives 0.25, hence 12.5.
    setValue(minValue + (maxValue - minValue) * along);
}

void Slider::onCreated() {
    // Handled before clamping, which would let NaN through.
    if (std::isnan(value)) {
        reportProblem(*this, Outcome::Fallback, "value NaN; using {}", formatFloat(minValue));
        value = minValue;
    }
    value = clamped(value);
}

} // namespace lantern
