#include "game/combat/DisableAfterCountdown.h"

#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <cmath>

namespace lantern {

void DisableAfterCountdown::onFirstFrame() {
    if (std::isnan(countdownTime))
        reportField(*this, Outcome::Fallback, "countdownTime", "is not a number; using 0");
    // A negative or NaN delay is due at once.
    invoke("DisableObject", countdownTime);
}

void DisableAfterCountdown::DisableObject() {
    gameObject().setActive(false);
}

} // namespace lantern
