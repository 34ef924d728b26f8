#include "engine/ui/RectTransform.h"

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"

#include <cmath>

namespace lantern {

namespace {

bool finite(const Vec2& v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// Below this the ray runs along the rectangle's plane and meets it nowhere useful.
constexpr float kParallel = 1e-6f;

// Where the line through the screen point meets the rectangle's plane, in world space. Without a
// camera the line runs along +Z through (x, y, 0) and may meet the plane on either side of z = 0.
std::optional<Vec3> hitPlane(const RectTransform& rect, const Vec2& screenPoint, const Camera* camera) {
    if (!finite(screenPoint))
        return std::nullopt;
    Ray ray;
    if (camera)
        ray = camera->screenPointToRay(screenPoint);
    else
        ray = Ray{Vec3(screenPoint, 0.0f), axes::forward};
    const Transform& t = rect.transform();
    const Vec3 origin = t.position();
    // Scales along the element's own axes leave its plane's normal on its own z axis.
    const Vec3 normal = t.rotation() * axes::forward;
    const float along = glm::dot(ray.direction, normal);
    if (!std::isfinite(along) || std::abs(along) < kParallel)
        return std::nullopt;
    const float distance = glm::dot(origin - ray.origin, normal) / along;
    if (!std::isfinite(distance) || (camera && distance < 0.0f))
        return std::nullopt; // behind the camera
    return ray.pointAt(distance);
}

// World to local space one level at a time rather than through an inverted matrix: for the
// usual unrotated, unscaled UI the result is exact, so points on an edge stay on it.
Vec3 toLocal(const Transform& t, const Vec3& world) {
    const Transform* parent = t.parent();
    const Vec3 inParent = parent ? toLocal(*parent, world) : world;
    return (glm::inverse(t.localRotation()) * (inParent - t.localPosition())) / t.localScale();
}

} // namespace

UiRect RectTransform::parentRect() const {
    const GameObject* parent = gameObject().parent();
    if (!parent)
        return {};
    const RectTransform* rect = parent->getComponent<RectTransform>();
    return rect ? rect->rect() : UiRect{};
}

UiRect RectTransform::rect() const {
    Vec2 size = sizeDelta;
    // With both anchors on one point the parent's size does not count: no need to walk up.
    if (anchorMin != anchorMax)
        size += (anchorMax - anchorMin) * parentRect().size();
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vec2 RectTransform::anchorReference() const {
    const UiRect parent = parentRect();
    const Vec2 anchor = anchorMin + (anchorMax - anchorMin) * pivot;
    return parent.min() + anchor * parent.size();
}

Vec2 RectTransform::anchoredPosition() const {
    if (!laidOut_)
        return anchoredPosition_;
    return Vec2(transform().localPosition()) - laidReference_;
}

void RectTransform::setAnchoredPosition(const Vec2& position) {
    if (!finite(position)) {
        log().warning("RectTransform on '{}': anchored position {} refused; it must be finite.",
                      gameObject().path(), FieldCodec<Vec2>::format(position));
        return;
    }
    anchoredPosition_ = position;
    laidOut_ = false; // the field is the truth now, not the transform
    applyLayout();
}

void RectTransform::setSizeDelta(const Vec2& size) {
    sizeDelta = size;
    applyLayout();
}

void RectTransform::setAnchors(const Vec2& min, const Vec2& max) {
    anchorMin = min;
    anchorMax = max;
    applyLayout();
}

void RectTransform::setPivot(const Vec2& p) {
    pivot = p;
    applyLayout();
}

void RectTransform::sanitize() {
    const auto check = [&](const char* field, Vec2& value, const Vec2& fallback) {
        if (finite(value))
            return;
        reportProblem(*this, Outcome::Fallback, "{} {} is not a number; using {}", field,
                      FieldCodec<Vec2>::format(value), FieldCodec<Vec2>::format(fallback));
        value = fallback;
    };
    check("anchorMin", anchorMin, kDefaultAnchor);
    check("anchorMax", anchorMax, kDefaultAnchor);
    check("pivot", pivot, kDefaultPivot);
    check("sizeDelta", sizeDelta, kDefaultSize);
    check("anchoredPosition", anchoredPosition_, kDefaultPosition);
    if (laidOut_ && !finite(Vec2(transform().localPosition()))) {
        reportProblem(*this, Outcome::Fallback,
                      "its transform was moved to a non-finite position; using the anchored position {}",
                      FieldCodec<Vec2>::format(anchoredPosition_));
        laidOut_ = false;
    }
}

void RectTransform::applyLayout() {
    sanitize();
    // A canvas places its own rectangle on the screen; only its children follow anchors.
    if (!gameObject().getComponent<Canvas>()) {
        // Read before the reference moves, so that a move made in code is kept.
        anchoredPosition_ = anchoredPosition();
        laidReference_ = anchorReference();
        laidOut_ = true;
        Transform& t = transform();
        t.setLocalPosition(Vec3(laidReference_ + anchoredPosition_, t.localPosition().z));
    }
    layoutChildren();
}

void RectTransform::layoutChildren() {
    // Children without a rectangle of their own pass it on unchanged, so look below them too.
    const auto visit = [](const auto& self, const GameObject& object) -> void {
        for (const auto& child : object.children()) {
            if (child->destroying())
                continue;
            if (RectTransform* rect = child->getComponent<RectTransform>())
                rect->applyLayout();
            else
                self(self, *child);
        }
    };
    visit(visit, gameObject());
}

void RectTransform::onCreated() {
    applyLayout();
}

void RectTransform::worldCorners(Vec3 out[4]) const {
    const UiRect r = rect();
    const Transform& t = transform();
    const Mat4 toWorld = t.localToWorld();
    const Vec2 corners[4] = {
        {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i)
        out[i] = Vec3(toWorld * Vec4(corners[i], 0.0f, 1.0f));
}

UiRect RectTransform::screenRect() const {
    const Canvas* canvas = Canvas::of(gameObject());
    const Camera* camera = canvas ? canvas->conversionCamera() : nullptr;
    Vec3 corners[4];
    worldCorners(corners);
    Vec2 lo(INFINITY), hi(-INFINITY);
    for (const Vec3& corner : corners) {
        const Vec2 p = ui::worldToScreenPoint(camera, corner);
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

UiRect RectTransform::pixelAdjustedRect() const {
    const UiRect r = screenRect();
    const float x0 = std::round(r.x), y0 = std::round(r.y);
    const float x1 = std::round(r.x + r.width), y1 = std::round(r.y + r.height);
    return {x0, y0, x1 - x0, y1 - y0};
}

namespace ui {

Vec2 worldToScreenPoint(const Camera* camera, const Vec3& world) {
    if (camera)
        return Vec2(camera->worldToScreenPoint(world));
    return Vec2(world);
}

std::optional<Vec2> screenPointToLocalPointInRectangle(const RectTransform& rect, const Vec2& screenPoint,
                                                       const Camera* camera) {
    const std::optional<Vec3> hit = hitPlane(rect, screenPoint, camera);
    if (!hit)
        return std::nullopt;
    const Vec2 local(toLocal(rect.transform(), *hit));
    if (!finite(local))
        return std::nullopt; // a zero scale flattens the rectangle to nothing
    return local;
}

bool rectangleContainsScreenPoint(const RectTransform& rect, const Vec2& screenPoint, const Camera* camera) {
    const std::optional<Vec2> local = screenPointToLocalPointInRectangle(rect, screenPoint, camera);
    return local && rect.rect().contains(*local);
}

} // namespace ui

} // namespace lantern
