#pragma once

#include "engine/core/Math.h"
#include "engine/core/ReportOnce.h"
#include "engine/input/VirtualAxisField.h"
#include "engine/input/VirtualInput.h"
#include "engine/scene/Component.h"
#include "engine/scene/FieldCodec.h"
#include "engine/scene/TypeRegistry.h"

#include <array>
#include <string>
#include <string_view>

namespace lantern {

// Which axes an on-screen stick drives.
enum class AxisOption { Both = 0, OnlyHorizontal = 1, OnlyVertical = 2 };
template <> struct EnumNames<AxisOption> {
    static constexpr std::string_view typeName = "axis option";
    static constexpr std::array<std::string_view, 3> names{"Both", "OnlyHorizontal", "OnlyVertical"};
};

// The on-screen movement stick. It sits on the knob, a UI element that it moves within its
// parent: dragging pulls the knob toward the pointer, at most MovementRange units from its rest
// position (a circle, not a square), and publishes the knob's displacement / MovementRange
// (-1..1) on the virtual axes named horizontalAxisName and verticalAxisName. Releasing returns
// the knob to rest and the axes to 0.
//
// The axes are taken from the registry at the end of the first frame (reused when one of that
// name exists, so several sticks, or a stick in a reloaded scene, share one axis per name);
// drags before that move the knob but publish nothing.
class TrivetJoystick : public Component {
public:
    int MovementRange = 100; // parent units of travel, and the travel that reads as 1
    AxisOption axesToUse = AxisOption::Both;
    std::string horizontalAxisName = "Horizontal";
    std::string verticalAxisName = "Vertical";

    void onFirstFrame() override;
    void onAfterFrame(float dt) override;
    // Changes nothing (the knob moves with the first drag), but takes the press so that its
    // release comes to this knob.
    void onPointerDown(PointerEventData& event) override;
    void onPointerUp(PointerEventData& event) override;
    void onDrag(PointerEventData& event) override;

    const Vec3& restPosition() const { return m_StartPos; }

    static void reflect(TypeBuilder<TrivetJoystick>& t) {
        t.describe("The on-screen movement stick: dragging the knob publishes its displacement on two "
                   "virtual axes (-1..1).");
        t.field("MovementRange", &TrivetJoystick::MovementRange, "knob travel that reads as 1, parent units")
            .field("axesToUse", &TrivetJoystick::axesToUse, "which axes the knob moves and publishes")
            .field("horizontalAxisName", &TrivetJoystick::horizontalAxisName,
                   "the virtual axis of sideways travel")
            .field("verticalAxisName", &TrivetJoystick::verticalAxisName,
                   "the virtual axis of up and down travel");
        t.state("m_StartPos", &TrivetJoystick::m_StartPos, "rest position of the knob, local to its parent")
            .state("m_UseX", &TrivetJoystick::m_UseX, "the horizontal axis is driven")
            .state("m_UseY", &TrivetJoystick::m_UseY, "the vertical axis is driven")
            .state("m_HorizontalVirtualAxis", &TrivetJoystick::m_HorizontalVirtualAxis,
                   "the registry axis of sideways travel; null until the end of the first frame")
            .state("m_VerticalVirtualAxis", &TrivetJoystick::m_VerticalVirtualAxis,
                   "the registry axis of up and down travel; null until the end of the first frame");
    }

private:
    void CreateVirtualAxes();
    // Publishes the knob's displacement from rest (local position, parent units).
    void UpdateVirtualAxes(const Vec3& knob);
    // MovementRange as a length; 0 when the scene gave none that is positive (reported once).
    float range();

    Vec3 m_StartPos{0.0f}; // rest position of the knob, local to its parent
    bool m_UseX = false;
    bool m_UseY = false;
    // Registered axes live for the rest of the run, so plain pointers stay valid.
    VirtualInput::Axis* m_HorizontalVirtualAxis = nullptr;
    VirtualInput::Axis* m_VerticalVirtualAxis = nullptr;
    bool axesCreated_ = false;
    ReportOnce reported_;
};

} // namespace lantern
