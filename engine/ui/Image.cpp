/*
 * Keeps an image's fill fraction within 0..1: code goes through the setter, while a value already
 * in the field is repaired on creation.
 */
#include "engine/ui/Image.h"

#include "engine/core/Log.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace lantern {

void Image::setFillAmount(float amount) {
    if (std::isnan(amount)) {
        log().warning("Image on '{}': fill amount NaN refused; it stays {}.", gameObject().path(),
                      formatFloat(fillAmount));
        return;
    }
    fillAmount = std::clamp(amount, 0.0f, 1.0f);
}

void Image::onCreated() {
    // NaN fails both comparisons, so it reaches the repair below and becomes 1, as 1.5 does; -0.2
    // becomes 0.
    if (fillAmount >= 0.0f && fillAmount <= 1.0f)
        return;
    const float clamped = std::isnan(fillAmount) ? 1.0f : std::clamp(fillAmount, 0.0f, 1.0f);
    reportProblem(*this, Outcome::Fallback, "fillAmount {} is outside 0..1; using {}",
                  formatFloat(fillAmount), formatFloat(clamped));
    fillAmount = clamped;
}

} // namespace lantern
