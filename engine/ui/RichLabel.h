#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Dropdown.h"

#include <string>

namespace lantern {

// The text label of the second UI package: rich text (inline tags such as <b> are the text's
// own), a font size and a colour. A type of its own, so translators can ask for it by type.
class RichLabel : public Component {
public:
    std::string text;
    float fontSize = 36.0f;
    Color color = colors::white;
    bool raycastTarget = true;

    static void reflect(TypeBuilder<RichLabel>& t) {
        t.field("text", &RichLabel::text)
            .field("fontSize", &RichLabel::fontSize)
            .field("color", &RichLabel::color)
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
