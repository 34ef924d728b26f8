/*
 * Checks how a joystick knob turns pointer positions into a limited offset from its rest place and
 * into values on named virtual axes. Most tests call the drag and release handlers directly with
 * screen positions; one follows the whole path from a touch to the axis. A stick's drags reach the
 * axes only after its first frame has ended, so a test normally runs one frame before dragging.
 * The axes live in a registry of the engine's input and are found by name, so sticks in one engine
 * can overwrite each other's values.
 */
#include "game/controls/TrivetJoystick.h"

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "game/GameTypes.h"
#include "tests/support/FieldContextStub.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lantern {
namespace {

// A stick as a screen lays it out: the base (the knob's parent) sits at (200, 150) on the
// screen, the knob rests at its centre. So a pointer at (450, 150) is 250 units right of rest.
struct StickFixture : test::TestEngine {
    GameObject* base = nullptr;

    StickFixture() {
        registerGameTypes(engine.types());
        base = world().createObject("Base");
        base->transform().setPosition({200.0f, 150.0f, 0.0f});
    }
    TrivetJoystick* addStick(const char* name) {
        GameObject* knob = world().createObject(name, nullptr, base);
        return knob->addComponent<TrivetJoystick>();
    }
    VirtualInput& registry() { return engine.input().virtualInput(); }
    // Gives NaN for an axis that does not exist, so the caller's comparison fails as well and no
    // null pointer is followed.
    float axis(const char* name) {
        VirtualInput::Axis* a = registry().axis(name);
        EXPECT_NE(a, nullptr) << name;
        return a ? a->value() : NAN;
    }
    static PointerEventData at(Vec2 position) {
        PointerEventData e;
        e.pointerId = 0;
        e.position = position;
        return e;
    }
};

// Calls the handler directly, so the pointer need not hit the knob and no frame has to pass before
// the result can be read.
void drag(TrivetJoystick& stick, Vec2 position) {
    PointerEventData e = StickFixture::at(position);
    stick.onDrag(e);
}

void release(TrivetJoystick& stick, Vec2 position) {
    PointerEventData e = StickFixture::at(position);
    stick.onPointerUp(e);
}

TEST(TrivetJoystick, DragsAreLimitedToACircleAndReleaseReturnsToRest) {
    StickFixture f;
    TrivetJoystick* stick = f.addStick("Knob");
    f.run(1);
    ASSERT_EQ(stick->restPosition(), Vec3(0.0f));

    struct Case {
        Vec2 pointer;
        Vec3 knob;
        float horizontal, vertical;
    };
    // The pointer at (500, 450) is (300, 300) from rest, about 424.3 long; scaled down to 100 that
    // leaves about 70.7 on each axis.
    const float d = 100.0f / std::sqrt(2.0f); // 45 degrees at full deflection
    const Case cases[] = {
        {{450.0f, 150.0f}, {100.0f, 0.0f, 0.0f}, 1.0f, 0.0f},     // 250 right: held at the range
        {{500.0f, 450.0f}, {d, d, 0.0f}, 0.7071068f, 0.7071068f}, // a circle, not a square
        {{100.0f, 150.0f}, {-100.0f, 0.0f, 0.0f}, -1.0f, 0.0f},   // exactly the range: kept
        {{200.0f, 100.0f}, {0.0f, -50.0f, 0.0f}, 0.0f, -0.5f},
        {{250.9f, 150.7f}, {50.0f, 0.0f, 0.0f}, 0.5f, 0.0f}, // whole pixels, cut toward zero
    };
    // The stick is not released between cases, so each result also shows that the offset is
    // measured from the rest place and not from where the last drag left the knob. Each axis value
    // is the knob's offset divided by the range of 100.
    for (const Case& c : cases) {
        drag(*stick, c.pointer);
        const Vec3 knob = stick->transform().localPosition();
        EXPECT_NEAR(knob.x, c.knob.x, 1e-3f) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(knob.y, c.knob.y, 1e-3f) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(f.axis("Horizontal"), c.horizontal, 1e-5f) << c.pointer.x << "," << c.pointer.y;
        EXPECT_NEAR(f.axis("Vertical"), c.vertical, 1e-5f) << c.pointer.x << "," << c.pointer.y;
    }

    drag(*stick, {450.0f, 150.0f});
    release(*stick, {450.0f, 150.0f});
    EXPECT_EQ(stick->transform().localPosition(), Vec3(0.0f));
    EXPECT_FLOAT_EQ(f.axis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(f.axis("Vertical"), 0.0f);
    EXPECT_EQ(f.log.count(LogLevel::Warning), 0u);
}

// Drags inside the stick's first frame (here from a frame tick, between the first-frame callback
// and the end of the frame) move the knob but publish nothing: the axes are taken only at the end
// of that frame.
struct DragEveryFrame : Component {
    TrivetJoystick* stick = nullptr;
    void onFrame(float) override { drag(*stick, {450.0f, 150.0f}); }
};

TEST(TrivetJoystick, DragsInTheFirstFrameMoveTheKnobButPublishNothing) {
    StickFixture f;
    // A value that neither a reset (0) nor the drag (1) would produce, so finding it unchanged
    // after the frame proves that the new stick took over the existing axis without writing to it.
    f.registry().registerAxis("Horizontal").update(0.25f); // left by another stick
    TrivetJoystick* stick = f.addStick("Knob");
    // The pointer must be set before the first frame runs, because the tick passes it on without a
    // null check.
    f.world().createObject("Finger")->addComponent<DragEveryFrame>()->stick = stick;

    f.run(1);
    EXPECT_NE(stick->transform().localPosition(), Vec3(0.0f)) << "the knob moved";
    EXPECT_FLOAT_EQ(f.axis("Horizontal"), 0.25f) << "nothing published in the first frame";
    EXPECT_FLOAT_EQ(f.axis("Vertical"), 0.0f);

    f.run(1);
    EXPECT_FLOAT_EQ(f.axis("Horizontal"), 1.0f) << "the next frame's drag publishes";
}

TEST(TrivetJoystick, OnlyVerticalNeitherCreatesNorWritesTheHorizontalAxis) {
    StickFixture f;
    TrivetJoystick* stick = f.addStick("Knob");
    // As a scene file gives it.
    test::FieldContextStub ctx(f.engine.types());
    const FieldInfo* field = f.engine.types().find("TrivetJoystick")->field("axesToUse");
    ASSERT_NE(field, nullptr);
    // Must come before the first frame, when the stick creates the axes its option asks for. The
    // unknown name that follows is refused with one error and leaves the option as it was.
    ASSERT_TRUE(field->read(static_cast<Component*>(stick), Value("OnlyVertical"), ctx));
    EXPECT_FALSE(field->read(static_cast<Component*>(stick), Value("Diagonal"), ctx));
    EXPECT_EQ(ctx.errors.size(), 1u);
    ASSERT_EQ(stick->axesToUse, AxisOption::OnlyVertical);

    f.run(1);
    EXPECT_FALSE(f.registry().axisExists("Horizontal"));
    ASSERT_TRUE(f.registry().axisExists("Vertical"));

    // The horizontal screen movement is dropped before the parent-space conversion: the offset
    // (0, 200) becomes (-200, 50) in the base's space, limited to 100 units along that line.
    drag(*stick, {450.0f, 200.0f});
    // The length is about 206.2, so the vertical axis reads about 0.243 and the knob's x about
    // -97.0. The knob still moves sideways although no horizontal axis exists.
    const float length = std::sqrt(200.0f * 200.0f + 50.0f * 50.0f);
    EXPECT_NEAR(f.axis("Vertical"), 50.0f / length, 1e-5f);
    EXPECT_NEAR(stick->transform().localPosition().x, -200.0f * 100.0f / length, 1e-3f);
    EXPECT_FALSE(f.registry().axisExists("Horizontal"));

    release(*stick, {450.0f, 200.0f});
    EXPECT_FLOAT_EQ(f.axis("Vertical"), 0.0f);
    EXPECT_FALSE(f.registry().axisExists("Horizontal"));
}

TEST(TrivetJoystick, SticksWithTheSameNamesShareTheAxesAndTheLastWriteWins) {
    StickFixture f;
    TrivetJoystick* left = f.addStick("Left");
    TrivetJoystick* right = f.addStick("Right");
    f.run(1);

    drag(*left, {450.0f, 150.0f});
    EXPECT_FLOAT_EQ(f.axis("Horizontal"), 1.0f);
    drag(*right, {150.0f, 150.0f});
    EXPECT_FLOAT_EQ(f.axis("Horizontal"), -0.5f);
    EXPECT_FLOAT_EQ(f.engine.input().getAxis("Horizontal"), -0.5f) << "as the character controller reads it";
    // The right stick is still held at -0.5, yet the left one's release writes 0 to the shared
    // axis: values are neither summed nor kept per stick.
    release(*left, {450.0f, 150.0f});
    EXPECT_FLOAT_EQ(f.axis("Horizontal"), 0.0f);
}

TEST(TrivetJoystick, FollowsAFingerOnTheKnobThroughTheEventSystem) {
    test::UiScene ui;
    registerGameTypes(ui.engine.types());
    Canvas* canvas = ui.canvas("Canvas");
    RectTransform* base =
        ui.element(*canvas, "Base", {{0.0f, 0.0f}, {0.0f, 0.0f}, {200.0f, 200.0f}, {200.0f, 150.0f}});
    RectTransform* knob = ui.element(*base, "Knob", {{0.5f, 0.5f}, {0.5f, 0.5f}, {60.0f, 60.0f}});
    auto* stick = knob->gameObject().addComponent<TrivetJoystick>();
    ui.run(1);
    ASSERT_EQ(base->transform().position(), Vec3(200.0f, 150.0f, 0.0f));
    VirtualInput& registry = ui.engine.input().virtualInput();

    Input& input = ui.engine.input();
    input.beginTouch(0, {210.0f, 160.0f}); // on the knob
    ui.run(1);
    input.moveTouch(0, {450.0f, 150.0f});
    ui.run(1);
    // The touch began 10 units right of and above the knob's centre, but y is exactly 0: the knob
    // follows the pointer's position, not its movement since the press, which would be (240, -10).
    EXPECT_EQ(stick->transform().localPosition(), Vec3(100.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(registry.axis("Horizontal")->value(), 1.0f);
    EXPECT_FLOAT_EQ(ui.engine.input().getAxis("Horizontal"), 1.0f);
    input.endTouch(0); // lifted away from the knob: the release still comes to it
    ui.run(1);
    EXPECT_EQ(stick->transform().localPosition(), Vec3(0.0f));
    EXPECT_FLOAT_EQ(registry.axis("Horizontal")->value(), 0.0f);
    EXPECT_FLOAT_EQ(registry.axis("Vertical")->value(), 0.0f);
}

TEST(TrivetJoystick, ARangeThatIsNotPositiveKeepsTheKnobAtRest) {
    // An axis value is a share of the range, so zero would leave nothing to divide by and a
    // negative range would turn the direction round. Both must give a resting knob and axes at 0.
    for (int range : {0, -50}) {
        StickFixture f;
        TrivetJoystick* stick = f.addStick("Knob");
        // Set before the first frame, since that is when the error is logged; the later drag must
        // not log it again.
        stick->MovementRange = range;
        f.run(1);
        EXPECT_EQ(f.log.count(LogLevel::Error), 1u) << range;
        drag(*stick, {450.0f, 250.0f});
        EXPECT_EQ(stick->transform().localPosition(), Vec3(0.0f)) << range;
        EXPECT_FLOAT_EQ(f.axis("Horizontal"), 0.0f) << range;
        EXPECT_FLOAT_EQ(f.axis("Vertical"), 0.0f) << range;
        EXPECT_EQ(f.log.count(LogLevel::Error), 1u) << "reported once";
    }
}

} // namespace
} // namespace lantern
