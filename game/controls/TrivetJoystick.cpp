#include "game/controls/TrivetJoystick.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/FieldProblem.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Transform.h"
#include "engine/ui/EventSystem.h"

#include <cmath>

namespace lantern {

namespace {
// The registered axis of that name, made and registered when there is none yet.
VirtualInput::Axis* sharedAxis(VirtualInput& registry, const std::string& name) {
    if (registry.axisExists(name))
        return registry.axis(name);
    return &registry.registerAxis(name);
}
} // namespace

void TrivetJoystick::onFirstFrame() {
    m_StartPos = transform().localPosition();
    range(); // reports a bad range now rather than at the first drag
}

void TrivetJoystick::onAfterFrame(float /*dt*/) {
    // After-frame ticks come after the frame's pointer events: the first frame's drags publish
    // nothing, every later one does.
    if (!axesCreated_)
        CreateVirtualAxes();
}

void TrivetJoystick::CreateVirtualAxes() {
    axesCreated_ = true;
    m_UseX = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyHorizontal;
    m_UseY = axesToUse == AxisOption::Both || axesToUse == AxisOption::OnlyVertical;
    VirtualInput& registry = engine().input().virtualInput();
    if (m_UseX)
        m_HorizontalVirtualAxis = sharedAxis(registry, horizontalAxisName);
    if (m_UseY)
        m_VerticalVirtualAxis = sharedAxis(registry, verticalAxisName);
}

void TrivetJoystick::onPointerDown(PointerEventData& /*event*/) {}

void TrivetJoystick::onPointerUp(PointerEventData& /*event*/) {
    transform().setLocalPosition(m_StartPos);
    UpdateVirtualAxes(transform().localPosition());
}

void TrivetJoystick::onDrag(PointerEventData& event) {
    // The screen position is taken relative to the rest position and then brought into the
    // parent's space as a point; whole pixels only, and an undriven axis is dropped first.
    Vec3 offset(0.0f);
    if (m_UseX)
        offset.x = std::trunc(event.position.x - m_StartPos.x);
    if (m_UseY)
        offset.y = std::trunc(event.position.y - m_StartPos.y);
    if (const Transform* parent = transform().parent())
        offset = parent->inverseTransformPoint(offset);
    if (!isFinite(offset)) {
        reportProblemOnce(
            *this, reported_, "parent", Outcome::NotDone,
            "the knob's parent cannot be inverted (scaled to zero?); the knob stays where it is");
        return;
    }

    const float limit = range();
    const float length = glm::length(offset);
    if (length > limit)
        offset *= limit / length; // a circle, not a square
    transform().setLocalPosition(m_StartPos + offset);
    UpdateVirtualAxes(transform().localPosition());
}

void TrivetJoystick::UpdateVirtualAxes(const Vec3& knob) {
    const float limit = range();
    const Vec3 delta = knob - m_StartPos;
    if (m_UseX && m_HorizontalVirtualAxis)
        m_HorizontalVirtualAxis->update(limit > 0.0f ? delta.x / limit : 0.0f);
    if (m_UseY && m_VerticalVirtualAxis)
        m_VerticalVirtualAxis->update(limit > 0.0f ? delta.y / limit : 0.0f);
}

float TrivetJoystick::range() {
    if (MovementRange > 0)
        return static_cast<float>(MovementRange);
    reportFieldOnce(*this, reported_, Outcome::NotDone, "MovementRange",
                    "is {}, not positive; the knob stays at rest", MovementRange);
    return 0.0f;
}

} // namespace lantern
