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
        t.field("text", &RichLabel::text)
            .field("fontSize", &RichLabel::fontSize)
            .field("color", &RichLabel::color)
            .field("font", &RichLabel::font)
            .field("alignment", &RichLabel::alignment)
            .field("wrap", &RichLabel::wrap)
            .field("raycastTarget", &RichLabel::raycastTarget);
    }
};

// The dropdown of the same package: the same behaviour as Dropdown, a type of its own.
class RichLabelDropdown : public Dropdown {
public:
    static void reflect(TypeBuilder<RichLabelDropdown>& t) {
        t.field("options", &Dropdown::options)
            .field("value", &Dropdown::value)
            .field("onValueChanged", &Dropdown::onValueChanged)
            .operation("SetValue", &Dropdown::setValue);
    }
};

} // namespace lantern
