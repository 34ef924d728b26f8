#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Routine.h"
#include "engine/render/Overlay.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/TextAnchorField.h"

#include <string>

namespace lantern {

// A UI text element. Shown while the component is enabled and its object active. Besides its
// colour it has a fade alpha (1 at start) that crossFadeAlpha moves over game time; what is
// drawn has alpha color.a * fadeAlpha(). Setting the colour cancels a running fade and restores
// the fade alpha to 1, so a new message is always visible.
//
// The text is drawn in its rectangle at `alignment`, in `font` (the system font when none is
// named). With `wrap` on, lines break between words to stay inside the rectangle's width (a word
// longer than the width breaks between letters); off, a line is as long as its text and only
// line breaks ("\n") start another. Lines that do not fit the height still show beyond it.
class Text : public Component {
public:
    std::string text;
    int fontSize = 14;
    FontAsset font; // none: the system font
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool raycastTarget = true; // takes pointer events (engine/ui/EventSystem.h)

    const Color& color() const { return color_; }
    void setColor(const Color& color);
    float fadeAlpha() const { return fadeAlpha_; }
    // The alpha it draws with now: the colour's alpha times the fade alpha.
    float alpha() const;
    // Moves the fade alpha linearly to `alpha` over `duration` seconds of game time (at once for
    // a duration of 0 or less).
    void crossFadeAlpha(float alpha, float duration);

    static void reflect(TypeBuilder<Text>& t) {
        t.describe("A UI text in its rectangle, with a colour and a fade alpha that crossFadeAlpha moves "
                   "over game time.");
        t.field("text", &Text::text, "the text shown; \"\\n\" starts a line")
            .field("fontSize", &Text::fontSize, "pixels")
            .field("color", &Text::color_, "colour, RGBA 0..1; setting it ends a fade")
            .field("font", &Text::font, "font asset; null: the system font")
            .field("alignment", &Text::alignment, "where in the rectangle the text sits")
            .field("wrap", &Text::wrap, "true: lines break between words to fit the width")
            .field("raycastTarget", &Text::raycastTarget, "true: takes pointer events")
            .state("fadeAlpha", &Text::fadeAlpha, "the fade's alpha, 0..1, that crossFadeAlpha moves")
            .state("alpha", &Text::alpha, "the alpha it draws with now: the colour's alpha times the fade's");
    }

private:
    Routine fade(float from, float to, float duration);

    Color color_ = colors::white;
    float fadeAlpha_ = 1.0f;
    RoutineHandle fading_;
};

} // namespace lantern
