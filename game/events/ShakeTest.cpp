/*
 * Looks the CameraShake up afresh on each press of Space and hands it testProperties, so no
 * reference is kept between presses.
 */
#include "game/events/ShakeTest.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace lantern {

void ShakeTest::onFrame(float /*dt*/) {
    if (!engine().input().getKeyDown(Key::Space))
        return;
    CameraShake* shake = engine().world().findObjectOfType<CameraShake>();
    if (!shake) {
        reportProblemOnce(*this, reported_, "CameraShake", Outcome::NotDone,
                          "the scene has no active CameraShake; Space shakes nothing");
        return;
    }
    // Forgets the earlier report, so a CameraShake that goes missing later is reported again.
    reported_.clear("CameraShake");
    shake->StartShake(testProperties);
}

} // namespace lantern
