/*
 * Hands the object's plain Dropdown to the shared language-choice logic.
 */
#include "game/localization/LangDropDown.h"

#include "engine/scene/GameObject.h"

namespace lantern {

Dropdown* LangDropDown::findDropdown() const {
    return gameObject().getComponent<Dropdown>();
}

} // namespace lantern
