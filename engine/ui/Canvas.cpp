/*
 * Sizes and places a canvas so that its tree lays out in canvas units while covering the screen in
 * pixels. fitToScreen settles scaleFactor first, since the rectangle's size and the transform's
 * scale both derive from it, and lays out the tree last. The screen version kept from each
 * completed fit lets the check on enabling or on each frame skip the work until the screen
 * changes.
 */
#include "engine/ui/Canvas.h"

#include "engine/app/Screen.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace lantern {

Camera* Canvas::conversionCamera() const {
    return renderMode == RenderMode::ScreenSpaceCamera ? worldCamera.get() : nullptr;
}

Canvas* Canvas::of(const GameObject& object) {
    return object.getComponentInParent<Canvas>();
}

void Canvas::scaleWithScreen(const Vec2& pixels) {
    if (referenceResolution == Vec2(0.0f))
        return;
    // Written as a negated test so that NaN fails it too.
    if (!(referenceResolution.x > 0.0f && referenceResolution.y > 0.0f) ||
        !std::isfinite(referenceResolution.x) || !std::isfinite(referenceResolution.y)) {
        reportProblem(*this, Outcome::Fallback,
                      "referenceResolution ({}, {}) must be two positive numbers; scaleFactor {} is used",
                      formatFloat(referenceResolution.x), formatFloat(referenceResolution.y),
                      formatFloat(scaleFactor));
        // Clearing it makes later fits return early above, so the problem is reported once and
        // scaleFactor stays put.
        referenceResolution = Vec2(0.0f);
        return;
    }
    // The smaller ratio keeps the whole area visible: 1920 by 1200 pixels with a 1280 by 720
    // reference gives min(1.5, 1.67) = 1.5, hence a 1280 by 800 canvas.
    scaleFactor = std::min(pixels.x / referenceResolution.x, pixels.y / referenceResolution.y);
}

void Canvas::fitToScreen() {
    const Screen& screen = service<Screen>();
    const Vec2 pixels(static_cast<float>(screen.width()), static_cast<float>(screen.height()));
    scaleWithScreen(pixels);
    // Also catches a zero-sized screen, whose computed scale of 0 would be divided by below.
    if (!(scaleFactor > 0.0f) || !std::isfinite(scaleFactor)) {
        reportProblem(*this, Outcome::Fallback, "scaleFactor {} must be a positive number; using 1",
                      formatFloat(scaleFactor));
        scaleFactor = 1.0f;
    }
    RectTransform* rect = gameObject().getComponent<RectTransform>();
    if (!rect)
        rect = gameObject().addComponent<RectTransform>();
    if (!rect)
        return; // the object is being destroyed
    // Canvas units are pixels divided by the scale factor; the transform's scale turns them back.
    rect->anchorMin = Vec2(0.0f);
    rect->anchorMax = Vec2(0.0f);
    rect->pivot = Vec2(0.5f);
    rect->sizeDelta = pixels / scaleFactor;
    Transform& t = transform();
    t.setPosition(Vec3(pixels * 0.5f, 0.0f));
    t.setRotation(identityRotation());
    t.setLocalScale(Vec3(scaleFactor));
    rect->anchoredPosition_ = Vec2(0.0f);
    // Read back only after setPosition, so it holds the new place relative to the parent.
    rect->laidReference_ = Vec2(t.localPosition());
    rect->laidOut_ = true;
    fittedScreen_ = screen.version();
    rect->applyLayout();
}

void Canvas::fitIfScreenChanged() {
    if (fittedScreen_ != service<Screen>().version())
        fitToScreen();
}

void Canvas::onCreated() {
    if (renderMode == RenderMode::ScreenSpaceCamera && !worldCamera)
        reportProblem(*this, Outcome::Fallback,
                      "renderMode ScreenSpaceCamera without a worldCamera; it works as an overlay");
    fitToScreen();
}

void Canvas::onEnabled() {
    fitIfScreenChanged();
    service<EventSystem>().addCanvas(*this);
}

void Canvas::onDisabled() {
    service<EventSystem>().removeCanvas(*this);
}

} // namespace lantern
