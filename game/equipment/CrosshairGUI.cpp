/*
 * Keeps the centre reticle and the system pointer up to date. Each frame a ray from the main
 * camera sets the two flags that choose the reticle, and onOverlay draws from those flags in the
 * rectangle computed at creation. The pointer and the drawing both ask paused(), so they agree on
 * when a menu is open.
 */
#include "game/equipment/CrosshairGUI.h"

#include "engine/app/Screen.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "engine/render/Overlay.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"

#include <string_view>

namespace lantern {

namespace {

// The crosshair reacts to these fixed names, not to any grab settings.
constexpr std::string_view interactionTags[] = {"Interact", "InteractItem", "Door"};

bool hasInteractionTag(const GameObject& object) {
    for (std::string_view tag : interactionTags)
        if (object.compareTag(tag))
            return true;
    return false;
}

} // namespace

void CrosshairGUI::onCreated() {
    if (m_DefaultReticle)
        m_crosshairRect = centredRect(m_crosshairTexture);
    if (m_UseReticle)
        m_crosshairRect = centredRect(m_useTexture);
}

// A 64 by 64 texture on a 1920 by 1080 screen gets x = (1920 - 64) / 2 = 928 and y = 508. A
// texture larger than the screen gets a negative corner and stays centred.
Rect CrosshairGUI::centredRect(const Texture& texture) const {
    const Screen& screen = engine().screen();
    const int x = (screen.width() - texture.width()) / 2;
    const int y = (screen.height() - texture.height()) / 2;
    return Rect{static_cast<float>(x), static_cast<float>(y), static_cast<float>(texture.width()),
                static_cast<float>(texture.height())};
}

void CrosshairGUI::onFrame(float /*dt*/) {
    updateReticle();
    updateCursor();
}

void CrosshairGUI::updateReticle() {
    playerCam = Camera::main(gameObject().world());
    const Camera* camera = playerCam.get();
    // Without a camera the flags keep their last values, so the reticle does not change.
    if (!camera) {
        reportProblemOnce(
            *this, reported_, "main camera", Outcome::NotDone,
            "no main camera (a live Camera on an object tagged \"MainCamera\"); the reticle is not "
            "updated");
        return;
    }
    // Lets the problem be reported again if the camera is lost later.
    reported_.clear("main camera");

    const auto hit = engine().physics().raycast(camera->viewportPointToRay({0.5f, 0.5f}), RayLength);
    if (!hit) {
        m_DefaultReticle = true;
        m_UseReticle = false;
        return;
    }
    if (hit->gameObject && hasInteractionTag(*hit->gameObject)) {
        m_DefaultReticle = false;
        m_UseReticle = true;
    }
}

void CrosshairGUI::updateCursor() {
    // True only in the frame of the press, so holding C toggles once.
    if (engine().input().getKeyDown(Key::C))
        m_ShowCursor = !m_ShowCursor;
    Input& input = engine().input();
    // A menu open (the game paused) needs the pointer to press its buttons.
    const bool free = m_ShowCursor || paused();
    // Written every frame, so once a pause ends the pointer returns to what m_ShowCursor asks for.
    input.setCursorVisible(free);
    input.setCursorLock(free ? CursorLock::None : CursorLock::Locked);
}

bool CrosshairGUI::paused() const {
    // Slow motion, such as a scale of 0.1, does not count as paused.
    return engine().time().timeScale() == 0.0f;
}

void CrosshairGUI::onOverlay() {
    // No reticle over a menu: the game's menus pause it.
    if (paused())
        return;
    Overlay& overlay = engine().overlay();
    // The master switch gates only the default reticle. With both flags on, the use reticle is
    // drawn second, on top.
    if (m_bIsCrosshairVisible && m_DefaultReticle)
        overlay.drawTexture(m_crosshairRect, m_crosshairTexture);
    if (m_UseReticle)
        overlay.drawTexture(m_crosshairRect, m_useTexture);
}

} // namespace lantern
