/*
 * Writes the time scale on enable and disable, without remembering the value it replaces.
 */
#include "game/flow/PauseOnActive.h"

#include "engine/core/Time.h"
#include "engine/runtime/Engine.h"

namespace lantern {

void PauseOnActive::onEnabled() {
    engine().time().setTimeScale(0.0f);
}

void PauseOnActive::onDisabled() {
    engine().time().setTimeScale(1.0f);
}

} // namespace lantern
