#pragma once

#include "engine/assets/Assets.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/render/Camera.h" // complete for the worldCamera field's codec
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

#include <array>
#include <string_view>

namespace lantern {

enum class RenderMode { ScreenSpaceOverlay, ScreenSpaceCamera };
template <> struct EnumNames<RenderMode> {
    static constexpr std::string_view typeName = "render mode";
    static constexpr std::array<std::string_view, 2> names{"ScreenSpaceOverlay", "ScreenSpaceCamera"};
};

// The root of a UI tree. A screen-space canvas covers the screen: its RectTransform (added if the
// object has none) is sized to the screen divided by scaleFactor and its transform scaled by it,
// so its children lay out in canvas units. Elements of canvases with a higher sortingOrder draw,
// and take pointer events, above lower ones; within a canvas, later siblings are above earlier.
// worldCamera is the camera of a ScreenSpaceCamera canvas (for its conversions); an overlay
// canvas has none. With a referenceResolution (canvas units), the canvas scales with the screen:
// scaleFactor becomes the largest at which that whole area fits the screen, so a layout made for
// it stays on screen, and in proportion, on any shape (wider or taller screens add room at the
// sides or at the top and bottom). The view frames the selected element of the canvas with
// selectionSprite, nine-sliced to its rectangle (so the frame can follow rounded art), or with a
// square outline when it has none.
class Canvas : public Component {
public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    float scaleFactor = 1.0f;
    Vec2 referenceResolution{0.0f}; // none (0): scaleFactor stays as set
    int sortingOrder = 0;
    Ref<Camera> worldCamera;
    Sprite selectionSprite; // the selected element's frame, tinted; null: a square outline

    // The camera the canvas's conversions use: null for an overlay canvas.
    Camera* conversionCamera() const;
    // Fits the canvas to the screen and lays its tree out again.
    void fitToScreen();
    // Fits again if the screen changed since the last fit; the event system calls it each frame.
    void fitIfScreenChanged();
    // The canvas on the object or its nearest ancestor, or null.
    static Canvas* of(const GameObject& object);

    void onCreated() override;
    void onEnabled() override;
    void onDisabled() override;

    static void reflect(TypeBuilder<Canvas>& t) {
        t.describe("The root of a UI tree: covers the screen, scaled by scaleFactor or fitted to a reference "
                   "resolution; higher sortingOrder draws and takes pointers above lower.");
        t.field("renderMode", &Canvas::renderMode, "overlay, or in front of worldCamera")
            .field("scaleFactor", &Canvas::scaleFactor,
                   "screen pixels per canvas unit, without a reference resolution")
            .field("referenceResolution", &Canvas::referenceResolution,
                   "canvas size the layout is made for, canvas units; (0, 0): scaleFactor stays as set")
            .field("sortingOrder", &Canvas::sortingOrder, "higher canvases draw above lower ones")
            .field("worldCamera", &Canvas::worldCamera, "the camera of a screen-space-camera canvas")
            .field("selectionSprite", &Canvas::selectionSprite,
                   "the selected element's frame, nine-sliced and tinted; null: a square outline");
    }

private:
    void scaleWithScreen(const Vec2& pixels);

    unsigned fittedScreen_ = ~0u; // screen version last fitted to
};

} // namespace lantern
