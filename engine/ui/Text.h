#pragma once

#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <string>

namespace lantern {

// A UI text element. Shown while the component is enabled and its object active. Besides its
// colour it has a fade alpha (1 at start) that crossFadeAlpha moves over game time; what is
// drawn has alpha color.a * fadeAlpha(). Setting the colour cancels a running fade and restores
// the fade alpha to 1, so a new message is always visible.
class Text : public Component {
public:
    std::string text;
    int fontSize = 14;
    bool raycastTarget = true; // takes pointer events (engine/ui/EventSystem.h)

    const Color& color() const { return color_; }
    void setColor(const Color& color);
    float fadeAlpha() const { return fadeAlpha_; }
    // Moves the fade alpha linearly to `alpha` over `duration` seconds of game time (at once for
    // a duration of 0 or less).
    void crossFadeAlpha(float alpha, float duration);

    static void reflect(TypeBuilder<Text>& t) {
        t.field("text", &Text::text)
            .field("fontSize", &Text::fontSize)
            .field("color", &Text::color_)
            .field("raycastTarget", &Text::raycastTarget);
    }

private:
    Routine fade(float from, float to, float duration);

    Color color_ = colors::white;
    float fadeAlpha_ = 1.0f;
    RoutineHandle fading_;
};

} // namespace lantern
