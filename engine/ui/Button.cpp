#include "engine/ui/Button.h"

namespace lantern {

bool Button::click() {
    if (!live() || !interactable)
        return false;
    onClick.invoke();
    return true;
}

} // namespace lantern
