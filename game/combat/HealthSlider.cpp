/*
 * Sets a slider to current / max, or reports max when it gives no usable ratio.
 */
#include "game/combat/HealthSlider.h"

#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Slider.h"

#include <cmath>

namespace lantern {

void showHealthFraction(Slider& slider, float current, float max, const Component& owner,
                        ReportOnce& reported) {
    // NaN fails the first test, infinity the second.
    if (max > 0.0f && std::isfinite(max)) {
        reported.clear("maxHealth");
        // Not clamped here: -20 of 100 passes -0.2.
        slider.setValue(current / max);
    } else {
        reportFieldOnce(owner, reported, Outcome::NotDone, "maxHealth",
                        "is {}; the health slider is not updated", formatFloat(max));
    }
}

} // namespace lantern
