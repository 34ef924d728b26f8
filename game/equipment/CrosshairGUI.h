#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Object.h"
#include "engine/core/ReportOnce.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"
#include "engine/render/RectField.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

namespace lantern {

// The reticle in the middle of the screen. While the main camera's centre ray hits, within
// RayLength, an object tagged "Interact", "InteractItem" or "Door", the use reticle replaces the
// default one; an untagged hit keeps whichever was shown, and only a miss brings the default
// back. The C key shows and frees, or hides and locks, the system pointer. While the game is
// paused (time scale 0: a menu or a hint is open) no reticle is drawn and the pointer is shown and
// free, so the menu's buttons can be pressed.
//
// Both reticles are drawn in one rectangle, sized once at creation from the texture of the flag
// that starts on (the use reticle's when both do); with neither on it stays zero-sized.
class CrosshairGUI : public Component {
public:
    Texture m_crosshairTexture;
    Texture m_useTexture;
    float RayLength = 3.0f; // world units
    bool m_DefaultReticle = false;
    bool m_UseReticle = false;
    bool m_ShowCursor = false;

    void onCreated() override;
    void onFrame(float dt) override;
    void onOverlay() override;

    static void reflect(TypeBuilder<CrosshairGUI>& t) {
        t.describe("The reticle at the screen's centre: the use reticle while the centre ray hits an "
                   "interactive object within RayLength; C frees or locks the pointer.");
        using C = CrosshairGUI;
        t.field("m_crosshairTexture", &C::m_crosshairTexture, "the default reticle")
            .field("m_useTexture", &C::m_useTexture, "the reticle over something usable")
            .field("RayLength", &C::RayLength, "reach of the centre ray, world units")
            .field("m_DefaultReticle", &C::m_DefaultReticle, "the default reticle is shown")
            .field("m_UseReticle", &C::m_UseReticle, "the use reticle is shown")
            .field("m_ShowCursor", &C::m_ShowCursor, "the system pointer is shown and free")
            .state("m_bIsCrosshairVisible", &C::m_bIsCrosshairVisible,
                   "master switch of the default reticle; nothing changes it")
            .state("m_crosshairRect", &C::m_crosshairRect,
                   "where both reticles are drawn, overlay pixels from the top-left")
            .state("playerCam", &C::playerCam, "the main camera, fetched again every frame");
    }

private:
    void updateReticle();
    void updateCursor();
    bool paused() const;
    // The screen centre for a texture of that size, in whole pixels.
    Rect centredRect(const Texture& texture) const;

    bool m_bIsCrosshairVisible = true;
    Rect m_crosshairRect;
    Ref<Camera> playerCam;
    ReportOnce reported_;
};

} // namespace lantern
