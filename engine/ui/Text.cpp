#include "engine/ui/Text.h"

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/GameObject.h"

#include <algorithm>
#include <cmath>

namespace lantern {

void Text::setColor(const Color& color) {
    stopRoutine(fading_);
    fading_ = {};
    color_ = color;
    fadeAlpha_ = 1.0f;
}

float Text::alpha() const {
    return color_.w * std::clamp(fadeAlpha_, 0.0f, 1.0f);
}

void Text::crossFadeAlpha(float alpha, float duration) {
    if (std::isnan(alpha) || std::isnan(duration)) {
        log().warning("Text on '{}': crossFadeAlpha({}, {}) refused; alpha and duration must be numbers.",
                      gameObject().path(), formatFloat(alpha), formatFloat(duration));
        return;
    }
    stopRoutine(fading_);
    fading_ = {};
    const float target = std::clamp(alpha, 0.0f, 1.0f);
    // Routines run only on active objects; an inactive one shows the end state when it comes back.
    if (duration <= 0.0f || !gameObject().activeInHierarchy() || destroyed()) {
        fadeAlpha_ = target;
        return;
    }
    fading_ = startRoutine(fade(fadeAlpha_, target, duration), "crossFadeAlpha");
}

Routine Text::fade(float from, float to, float duration) {
    // On game time: it stands still while the time scale is 0.
    const double start = service<Time>().gameTime();
    for (;;) {
        co_await nextFrame();
        const double elapsed = service<Time>().gameTime() - start;
        if (elapsed >= duration)
            break;
        fadeAlpha_ = from + (to - from) * static_cast<float>(elapsed / duration);
    }
    fadeAlpha_ = to;
    fading_ = {};
}

} // namespace lantern
