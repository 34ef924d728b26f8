#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/render/Overlay.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/TextAnchorField.h"

#include <string>

namespace lantern {

// The text label of the second UI package: rich text (inline tags such as <b> are the text's
// own), a font size and a colour. A type of its own, so translators can ask for it by type.
// The tags drawn are <b>, <i>, <color=#rrggbb> (or #rrggbbaa, or a colour name) and <size=N>
// (pixels), each closed by its </...>; other tags are left out of what shows. Alignment, font and
// wrapping as on Text.
class RichLabel : public Component {
public:
    std::string text;
    float fontSize = 36.0f;
    Color color = colors::white;
    FontAsset font; // none: the system font
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    bool raycastTarget = true;

    static void reflect(TypeBuilder<RichLabel>& t) {
        t.describe(
            "A rich-text label: inline <b>, <i>, <color=...> and <size=N> tags, a font size and a colour.");
        t.field("text", &RichLabel::text, "the text with its inline tags")
            .field("fontSize", &RichLabel::fontSize, "pixels")
            .field("color", &RichLabel::color, "colour, RGBA 0..1")
            .field("font", &RichLabel::font, "font asset; null: the system font")
            .field("alignment", &RichLabel::alignment, "where in the rectangle the text sits")
            .field("wrap", &RichLabel::wrap, "true: lines break between words to fit the width")
            .field("raycastTarget", &RichLabel::raycastTarget, "true: takes pointer events");
    }
};

// The dropdown of the same package: the same behaviour as Dropdown, a type of its own.
class RichLabelDropdown : public Dropdown {
public:
    static void reflect(TypeBuilder<RichLabelDropdown>& t) {
        t.describe("The rich-text package's dropdown: behaves as Dropdown.");
        Dropdown::reflectMembers(t);
    }
};

} // namespace lantern
