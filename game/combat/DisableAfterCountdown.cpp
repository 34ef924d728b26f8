#include "game/combat/DisableAfterCountdown.h"

#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace lantern {

void DisableAfterCountdown::onFirstFrame() {
    if (std::isnan(countdownTime))
        log().warning("DisableAfterCountdown on '{}': field 'countdownTime' is not a number; using 0.",
                      gameObject().path());
    // A negative or NaN delay is due at once.
    invoke("DisableObject", countdownTime);
}

void DisableAfterCountdown::DisableObject() {
    gameObject().setActive(false);
}

} // namespace lantern
