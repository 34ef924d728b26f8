/*
 * Enabling records the other enabled cameras and switches them off; disabling switches the
 * recorded ones back on, so the list carries the state between the two calls.
 */
#include "game/controls/CameraAutoDeactivateOthers.h"

#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/World.h"

namespace lantern {

void CameraAutoDeactivateOthers::onEnabled() {
    // Without a camera of its own it leaves the others alone, rather than switching them all off.
    Camera* own = gameObject().getComponent<Camera>();
    if (!own)
        return;
    previouslyActiveCameras.clear();
    for (Camera* camera : engine().world().findObjectsOfType<Camera>(true)) {
        // A camera that was already off is not recorded, so the disable leaves it off.
        if (camera == own || !camera->enabled())
            continue;
        previouslyActiveCameras.emplace_back(camera);
        camera->setEnabled(false);
    }
    own->setEnabled(true);
}

void CameraAutoDeactivateOthers::onDisabled() {
    // Cameras destroyed meanwhile read as empty and are skipped.
    for (const Ref<Camera>& camera : previouslyActiveCameras)
        if (Camera* c = camera.get())
            c->setEnabled(true);
    previouslyActiveCameras.clear();
}

} // namespace lantern
