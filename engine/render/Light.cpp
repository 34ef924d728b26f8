/*
 * Keeps a light in the Graphics light list from its enabling until its disabling.
 */
#include "engine/render/Light.h"

#include "engine/render/Graphics.h"

namespace lantern {

void Light::onEnabled() {
    service<Graphics>().addLight(*this);
}

void Light::onDisabled() {
    service<Graphics>().removeLight(*this);
}

} // namespace lantern
