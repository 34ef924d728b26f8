#pragma once

#include "engine/core/Math.h"
#include "engine/scene/Component.h"
#include "engine/scene/TypeRegistry.h"

#include <optional>

namespace lantern {

class Camera;

// A rectangle in pixels or canvas units: (x, y) is the bottom-left corner, y grows upward.
struct UiRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;

    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + width, y + height}; }
    Vec2 size() const { return {width, height}; }
    Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    // Edges included.
    bool contains(const Vec2& p) const {
        return p.x >= x && p.y >= y && p.x <= x + width && p.y <= y + height;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

// The layout of a UI element inside its parent's rectangle, the way UI designers set it: the
// anchors (fractions 0..1 of the parent's rectangle, min and max corner), the pivot (a fraction of
// the element's own rectangle), the size beyond the anchors' span and the pivot's offset from the
// anchors. The element's transform follows: its local position is the pivot's place in the
// parent (parent pivot at the origin), so moving the transform in code moves the element too
// (anchoredPosition() reads it back). For an element on a screen-space canvas world units are
// screen pixels, origin bottom-left.
//
// A parent without a RectTransform (or none) lays out as an empty rectangle at its origin.
class RectTransform : public Component {
public:
    // The defaults, which also replace a field that is not a number.
    static constexpr Vec2 kDefaultAnchor{0.5f, 0.5f};
    static constexpr Vec2 kDefaultPivot{0.5f, 0.5f};
    static constexpr Vec2 kDefaultSize{100.0f, 100.0f};
    static constexpr Vec2 kDefaultPosition{0.0f, 0.0f};

    Vec2 anchorMin = kDefaultAnchor;
    Vec2 anchorMax = kDefaultAnchor;
    Vec2 pivot = kDefaultPivot;
    Vec2 sizeDelta = kDefaultSize;

    Vec2 anchoredPosition() const;
    void setAnchoredPosition(const Vec2& position);
    void setSizeDelta(const Vec2& size);
    void setAnchors(const Vec2& min, const Vec2& max);
    void setPivot(const Vec2& p);

    // The element's rectangle in its own local space (its pivot at the origin).
    UiRect rect() const;
    // The rectangle's corners in world space (bottom-left, top-left, top-right, bottom-right).
    void worldCorners(Vec3 out[4]) const;
    // The rectangle on screen, in pixels: the bounds of its world corners as seen by the camera
    // of its canvas (none for a screen-space overlay, where world is screen).
    UiRect screenRect() const;
    // The screen rectangle rounded to whole pixels (edges rounded to the nearest pixel).
    UiRect pixelAdjustedRect() const;

    // Lays this element (and, through them, its children) out again from its fields and its
    // parent's rectangle; the UI system does it when the screen changes and setters do it at once.
    void applyLayout();

    void onCreated() override;

    static void reflect(TypeBuilder<RectTransform>& t) {
        t.describe("The layout of a UI element in its parent's rectangle: anchors, pivot, size and offset.");
        t.field("anchorMin", &RectTransform::anchorMin,
                "lower-left anchor, fractions 0..1 of the parent's rectangle")
            .field("anchorMax", &RectTransform::anchorMax,
                   "upper-right anchor, fractions 0..1 of the parent's rectangle")
            .field("pivot", &RectTransform::pivot,
                   "the element's own reference point, fractions 0..1 of its rectangle")
            .field("sizeDelta", &RectTransform::sizeDelta, "size beyond the anchors' span, canvas units")
            .field("anchoredPosition", &RectTransform::anchoredPosition_,
                   "the pivot's offset from the anchors, canvas units");
    }

private:
    friend class Canvas;
    // Where the anchors put the pivot when anchoredPosition is zero, in the parent's space.
    Vec2 anchorReference() const;
    UiRect parentRect() const;
    // Replaces non-finite fields by their defaults, with a warning naming the field.
    void sanitize();
    void layoutChildren();

    Vec2 anchoredPosition_ = kDefaultPosition;
    // The anchor reference of the last layout: the transform's local position minus it is the
    // anchored position, also after code moved the transform or the parent's rectangle changed.
    Vec2 laidReference_{0.0f, 0.0f};
    bool laidOut_ = false;
};

// Conversions between screen pixels and UI rectangles. `camera` is the canvas's camera (null for
// a screen-space overlay canvas, where world and screen coincide).
namespace ui {
// The pixel position of a world point as the camera sees it (itself without a camera).
Vec2 worldToScreenPoint(const Camera* camera, const Vec3& world);
// The screen point in the rectangle's local space (pivot at the origin); nullopt when the point
// does not meet the rectangle's plane.
std::optional<Vec2> screenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screenPoint,
                                                       const Camera* camera);
bool rectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPoint, const Camera* camera);
} // namespace ui

} // namespace lantern
