/*
 * Passes each enabling of the component straight on to its hook.
 */
#include "game/events/ActiveEventTrigger.h"

namespace lantern {

void ActiveEventTrigger::onEnabled() {
    onActivate.invoke();
}

} // namespace lantern
