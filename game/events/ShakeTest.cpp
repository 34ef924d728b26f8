#include "game/events/ShakeTest.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace lantern {

void ShakeTest::onFrame(float /*dt*/) {
    if (!engine().input().getKeyDown(Key::Space))
        return;
    CameraShake* shake = engine().world().findObjectOfType<CameraShake>();
    if (!shake) {
        if (reported_.first("CameraShake"))
            log().warning("ShakeTest on '{}': the scene has no active CameraShake; Space shakes nothing.",
                          gameObject().path());
        return;
    }
    reported_.clear("CameraShake");
    shake->StartShake(testProperties);
}

} // namespace lantern
