#include "engine/ui/Slider.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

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
    if (next == value)
        return;
    value = next;
    onValueChanged.invoke(value);
}

float Slider::normalizedValue() const {
    const float span = maxValue - minValue;
    return span == 0.0f ? 0.0f : (value - minValue) / span;
}

void Slider::onCreated() {
    if (std::isnan(value)) {
        reportProblem(*this, Outcome::Fallback, "value NaN; using {}", formatFloat(minValue));
        value = minValue;
    }
    value = clamped(value);
}

} // namespace lantern
