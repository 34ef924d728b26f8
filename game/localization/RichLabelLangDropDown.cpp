/*
 * Hands the object's RichLabelDropdown, as a Dropdown pointer, to the shared language-choice
 * logic.
 */
#include "game/localization/RichLabelLangDropDown.h"

#include "engine/scene/GameObject.h"
#include "engine/ui/RichLabel.h"

namespace lantern {

Dropdown* RichLabelLangDropDown::findDropdown() const {
    return gameObject().getComponent<RichLabelDropdown>();
}

} // namespace lantern
