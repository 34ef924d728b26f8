#include "game/controls/SwipeCameraController.h"

#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "game/GameTypes.h"
#include "tests/support/FieldContextStub.h"
#include "tests/support/Probe.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace lantern {
namespace {

constexpr float kPi = 3.14159265358979f;

float rad(float degrees) {
    return degrees * kPi / 180.0f;
}

// A target at the origin, a camera object and the orbit behaviour on its own (swipe area) object,
// with the default settings. Frames are 0.02 s, so the stick turns by its deflection x 1 degree.
struct OrbitFixture : test::TestEngine {
    static constexpr double frameTime = 0.02;

    GameObject* target = nullptr;
    Camera* camera = nullptr;
    GameObject* area = nullptr;
    SwipeCameraController* orbit = nullptr;

    OrbitFixture() {
        registerGameTypes(engine.types());
        target = world().createObject("Player");
        camera = world().createObject("Camera")->addComponent<Camera>();
        area = world().createObject("SwipeArea");
        orbit = area->addComponent<SwipeCameraController>();
        orbit->target = Ref<GameObject>(target);
        orbit->targetCamera = Ref<Camera>(camera);
    }

    Input& input() { return engine.input(); }
    void frame(int n = 1) { run(n, frameTime); }
    // Long enough for the position smoothing (0.3 s) to arrive within 1e-4.
    void settle() { frame(300); }

    void press(Vec2 at) { send(at, &EventSystem::sendPointerDown); }
    void drag(Vec2 to) { send(to, &EventSystem::sendDrag); }
    void release(Vec2 at) { send(at, &EventSystem::sendPointerUp); }
    void send(Vec2 at, void (*route)(GameObject&, PointerEventData&)) {
        PointerEventData event;
        event.pointerId = 0;
        event.position = at;
        route(*area, event);
    }
    // A press and drag of `by` pixels, released: turns the orbit by `by` x rotationSpeed.
    void swipe(Vec2 by) {
        press({400.0f, 300.0f});
        drag(Vec2(400.0f, 300.0f) + by);
        release(Vec2(400.0f, 300.0f) + by);
    }

    Vec3 pivot() const { return target->transform().position() + Vec3(2.0f, 2.0f, 0.0f); }
    Vec3 cameraPosition() const { return camera->transform().position(); }
    float distanceToPivot() const { return glm::length(cameraPosition() - pivot()); }
};

void expectNear(const Vec3& actual, const Vec3& expected, float tolerance, const std::string& what) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << what;
}

TEST(SwipeCameraController, OrbitsAShiftedPivotThatMovedThisFrameAndLooksAtIt) {
    OrbitFixture f;
    // The target moves during the frame ticks; placement comes after them, so it sees this move.
    auto* mover = f.world().createObject("Mover")->addComponent<test::TickProbe>();
    Vec3 nextTargetPosition{3.0f, 0.5f, -1.0f};
    mover->actions["frame"] = [&](test::Probe&) { f.target->transform().setPosition(nextTargetPosition); };
    f.orbit->smoothTime = 0.0001f; // next to no easing: the camera lands on its point each frame

    struct Case {
        float swipeX;   // pixels; 0.2 degrees each
        float yaw;      // degrees, expected after the swipe
        Vec3 targetPos; // where the target moves in the next frame
    };
    const Case cases[] = {
        {0.0f, 0.0f, {3.0f, 0.5f, -1.0f}},
        {450.0f, 90.0f, {-4.0f, 0.0f, 7.0f}},
        {-1950.0f, -300.0f, {10.0f, 1.0f, 0.0f}}, // past -360 is fine: yaw is never wrapped
    };
    for (const Case& c : cases) {
        f.swipe({c.swipeX, 0.0f});
        nextTargetPosition = c.targetPos;
        f.frame();
        const std::string what = "yaw " + std::to_string(c.yaw);
        EXPECT_NEAR(f.orbit->yaw(), c.yaw, 1e-3f) << what;
        // The pivot shift stays on world +X whatever the yaw; pitch 20 lifts the camera.
        const Vec3 pivot = c.targetPos + Vec3(2.0f, 2.0f, 0.0f);
        const float flat = 5.0f * std::cos(rad(20.0f));
        const Vec3 expected = pivot + Vec3(-flat * std::sin(rad(c.yaw)), 5.0f * std::sin(rad(20.0f)),
                                           -flat * std::cos(rad(c.yaw)));
        expectNear(f.cameraPosition(), expected, 2e-3f, what);
        const Vec3 forward = f.camera->transform().forward();
        expectNear(forward, glm::normalize(pivot - f.cameraPosition()), 1e-3f, what + ": looks at the pivot");
        EXPECT_NEAR(f.camera->transform().right().y, 0.0f, 1e-4f) << what << ": no roll";
    }
    EXPECT_EQ(f.log.count(LogLevel::Warning) + f.log.count(LogLevel::Error), 0u);
}

TEST(SwipeCameraController, AWallPullsTheCameraInSmoothlyAndLetsItOutAgain) {
    struct Case {
        std::string name;
        float wallDistance; // from the pivot, straight behind it
        int wallLayer;
        std::uint32_t ignoreLayers;
        Vec3 rayOffset; // collisionDetectionOffset
        float expected; // camera distance from the pivot
    };
    const Case cases[] = {
        {"beyond the radius but within the range", 5.5f, 0, 0u, Vec3(0.0f), 4.5f},
        {"close: the gap is kept", 2.0f, 0, 0u, Vec3(0.0f), 1.0f},
        {"closer than the gap: minFollowDistance wins", 0.5f, 0, 0u, Vec3(0.0f), 1.0f},
        {"beyond the ray", 6.5f, 0, 0u, Vec3(0.0f), 5.0f},
        {"on an ignored layer", 3.0f, 8, 1u << 8, Vec3(0.0f), 5.0f},
        {"on a layer that is not ignored", 3.0f, 8, 1u << 9, Vec3(0.0f), 2.0f},
        // The ray starts 1 unit nearer the wall; the shortened offset still starts at the pivot.
        {"ray origin moved toward the wall", 5.5f, 0, 0u, Vec3(0.0f, 0.0f, -1.0f), 3.5f},
    };
    for (const Case& c : cases) {
        OrbitFixture f;
        f.orbit->collisionIgnoreLayers = c.ignoreLayers;
        f.orbit->collisionDetectionOffset = c.rayOffset;
        f.swipe({0.0f, 100.0f}); // pitch 20 -> 0: the camera sits straight behind the pivot (-Z)
        ASSERT_NEAR(f.orbit->pitch(), 0.0f, 1e-4f);
        GameObject* wall = f.world().createObject("Wall");
        wall->setActive(false);
        wall->setLayer(c.wallLayer);
        wall->transform().setPosition(f.pivot() + Vec3(0.0f, 0.0f, -(c.wallDistance + 0.5f)));
        wall->addComponent<BoxCollider>()->setSize({6.0f, 6.0f, 1.0f}); // near face at wallDistance
        f.settle();
        ASSERT_NEAR(f.distanceToPivot(), 5.0f, 1e-3f) << c.name;

        wall->setActive(true);
        f.frame();
        if (c.expected < 5.0f) {
            EXPECT_LT(f.distanceToPivot(), 5.0f - 1e-3f) << c.name << ": moving in";
            EXPECT_GT(f.distanceToPivot(), c.expected + 0.1f) << c.name << ": eased, not snapped";
        }
        f.settle();
        EXPECT_NEAR(f.distanceToPivot(), c.expected, 1e-3f) << c.name;
        expectNear(f.cameraPosition(), f.pivot() + Vec3(0.0f, 0.0f, -c.expected), 1e-3f,
                   c.name + ": on the orbit");

        wall->setActive(false);
        f.frame();
        if (c.expected < 5.0f) {
            EXPECT_LT(f.distanceToPivot(), 5.0f - 0.1f) << c.name << ": let out eased";
        }
        f.settle();
        EXPECT_NEAR(f.distanceToPivot(), 5.0f, 1e-3f) << c.name << ": back on the radius";
    }
}

TEST(SwipeCameraController, PitchStaysWithinItsLimitsFromEverySourceWhileYawIsUnbounded) {
    OrbitFixture f;
    f.frame(); // the first frame locks the cursor, so the mouse turns the orbit
    EXPECT_FLOAT_EQ(f.orbit->pitch(), 20.0f);

    f.swipe({0.0f, -1000.0f}); // dragging down raises the camera: +200 degrees asked
    EXPECT_FLOAT_EQ(f.orbit->pitch(), 60.0f);
    f.swipe({0.0f, 300.0f});
    EXPECT_FLOAT_EQ(f.orbit->pitch(), 0.0f) << "clamped at once, not kept beyond the limit";

    f.input().setAxis("Mouse Y", 50.0f); // -100 degrees per frame
    f.frame();
    EXPECT_FLOAT_EQ(f.orbit->pitch(), -30.0f);
    f.input().setAxis("Mouse Y", -50.0f);
    f.frame();
    EXPECT_FLOAT_EQ(f.orbit->pitch(), 60.0f);
    f.input().clearAxis("Mouse Y");

    f.input().setAxis("RightAnalogVertical", 1.0f); // -1 degree per frame
    f.frame(100);
    EXPECT_FLOAT_EQ(f.orbit->pitch(), -30.0f);
    f.input().clearAxis("RightAnalogVertical");

    f.swipe({2000.0f, 0.0f});
    EXPECT_FLOAT_EQ(f.orbit->yaw(), 400.0f);
    f.swipe({-4000.0f, 0.0f});
    EXPECT_FLOAT_EQ(f.orbit->yaw(), -400.0f);
}

TEST(SwipeCameraController, TheStickTurnsOnlyPastItsDeadZoneThenWithBothAxes) {
    struct Case {
        float h, v;
        float yawChange, pitchChange; // degrees in one 0.02 s frame
    };
    // On the dead zone is still inside it; past it, the small other deflection counts too.
    const Case cases[] = {
        {0.05f, 0.08f, 0.0f, 0.0f}, {0.1f, -0.1f, 0.0f, 0.0f}, {0.05f, 0.5f, 0.05f, -0.5f},
        {-0.2f, 0.0f, -0.2f, 0.0f}, {1.0f, -1.0f, 1.0f, 1.0f},
    };
    for (const Case& c : cases) {
        OrbitFixture f;
        f.frame();
        f.input().setAxis("RightAnalogHorizontal", c.h);
        f.input().setAxis("RightAnalogVertical", c.v);
        f.frame();
        const std::string what = "stick (" + std::to_string(c.h) + ", " + std::to_string(c.v) + ")";
        EXPECT_NEAR(f.orbit->yaw(), c.yawChange, 1e-5f) << what;
        EXPECT_NEAR(f.orbit->pitch(), 20.0f + c.pitchChange, 1e-5f) << what;
    }
}

TEST(SwipeCameraController, AShownCursorBlocksMouseLookUntilAMiddleClickHidesIt) {
    OrbitFixture f;
    f.orbit->showCursor = true;
    f.input().setAxis("Mouse X", 3.0f);
    f.frame(5);
    EXPECT_TRUE(f.input().cursorVisible());
    EXPECT_EQ(f.input().cursorLock(), CursorLock::None);
    EXPECT_FLOAT_EQ(f.orbit->yaw(), 0.0f) << "a free cursor does not turn the orbit";

    f.input().pressKey(Key::Mouse2);
    f.frame(); // hidden and locked, and in the same frame the mouse turns by 3 x 2 degrees
    EXPECT_FALSE(f.orbit->showCursor);
    EXPECT_FALSE(f.input().cursorVisible());
    EXPECT_EQ(f.input().cursorLock(), CursorLock::Locked);
    EXPECT_FLOAT_EQ(f.orbit->yaw(), 6.0f);
    f.input().releaseKey(Key::Mouse2);
    f.frame(); // held, not gone down: no toggle
    EXPECT_FLOAT_EQ(f.orbit->yaw(), 12.0f);

    f.orbit->useMouse = false;
    f.frame();
    EXPECT_FLOAT_EQ(f.orbit->yaw(), 12.0f) << "useMouse off";
    f.orbit->useMouse = true;

    f.input().pressKey(Key::Mouse2);
    f.frame();
    EXPECT_TRUE(f.input().cursorVisible());
    EXPECT_EQ(f.input().cursorLock(), CursorLock::None);
    EXPECT_FLOAT_EQ(f.orbit->yaw(), 12.0f);
}

TEST(SwipeCameraController, DragsCountOnlyBetweenAPressAndItsRelease) {
    OrbitFixture f;
    f.drag({500.0f, 500.0f});
    EXPECT_FALSE(f.orbit->dragging());
    EXPECT_FLOAT_EQ(f.orbit->yaw(), 0.0f) << "no press on the swipe area";

    f.press({100.0f, 100.0f});
    EXPECT_TRUE(f.orbit->dragging());
    f.drag({200.0f, 100.0f}); // 100 px right: 20 degrees, whatever the frame time
    f.drag({150.0f, 110.0f}); // measured from the previous drag event
    EXPECT_FLOAT_EQ(f.orbit->yaw(), 10.0f);
    EXPECT_FLOAT_EQ(f.orbit->pitch(), 18.0f);
    f.release({150.0f, 110.0f});
    f.drag({900.0f, 900.0f});
    EXPECT_FLOAT_EQ(f.orbit->yaw(), 10.0f) << "after the release";

    f.press({900.0f, 900.0f}); // a new press starts from its own position
    f.drag({905.0f, 900.0f});
    EXPECT_FLOAT_EQ(f.orbit->yaw(), 11.0f);
}

TEST(SwipeCameraController, WhilePausedOnlyTouchAndMouseTurnAndTheCameraCatchesUpAfter) {
    OrbitFixture f;
    f.settle();
    const Vec3 before = f.cameraPosition();
    f.engine.time().setTimeScale(0.0f);

    f.input().setAxis("RightAnalogHorizontal", 1.0f);
    f.frame(10);
    EXPECT_FLOAT_EQ(f.orbit->yaw(), 0.0f) << "the stick is scaled by the frame time";
    f.input().clearAxis("RightAnalogHorizontal");
    f.swipe({100.0f, 0.0f});
    f.input().setAxis("Mouse X", 2.0f);
    f.frame();
    f.input().clearAxis("Mouse X");
    f.frame(10);
    EXPECT_FLOAT_EQ(f.orbit->yaw(), 24.0f);
    EXPECT_EQ(f.cameraPosition(), before) << "the camera does not move while paused";

    f.engine.time().setTimeScale(1.0f);
    f.settle();
    const float flat = 5.0f * std::cos(rad(20.0f));
    expectNear(f.cameraPosition(),
               f.pivot() + Vec3(-flat * std::sin(rad(24.0f)), 5.0f * std::sin(rad(20.0f)),
                                -flat * std::cos(rad(24.0f))),
               1e-3f, "caught up");
}

TEST(SwipeCameraController, MissingReferencesAndAZeroRadiusPlaceQuietly) {
    OrbitFixture f;
    f.orbit->target = nullptr;
    f.camera->transform().setPosition({9.0f, 9.0f, 9.0f});
    f.swipe({50.0f, 0.0f});
    f.frame(10);
    EXPECT_EQ(f.cameraPosition(), Vec3(9.0f, 9.0f, 9.0f)) << "no target: not placed";
    EXPECT_FLOAT_EQ(f.orbit->yaw(), 10.0f) << "input still turns the orbit";

    f.orbit->target = Ref<GameObject>(f.target);
    f.settle();
    EXPECT_NEAR(f.distanceToPivot(), 5.0f, 1e-3f) << "placement resumes with the angles as they are";

    // Radius 0: the wall ray has no direction (nothing is cast, so nothing warns) and the camera
    // ends on the pivot, keeping the rotation it had when it got there.
    f.orbit->followDistance = 0.0f;
    f.settle();
    EXPECT_NEAR(f.distanceToPivot(), 0.0f, 1e-3f);
    EXPECT_TRUE(isFinite(f.camera->transform().rotation()));
    EXPECT_NEAR(f.camera->transform().up().y, std::cos(rad(20.0f)), 1e-3f) << "still pitched down by 20";

    f.world().destroyNow(*f.camera);
    f.frame();
    EXPECT_EQ(f.log.count(LogLevel::Warning) + f.log.count(LogLevel::Error), 0u);
}

// Through the UI event system: a swipe area over the whole 800 x 600 screen and a stick pad
// (0..200 x 0..200) drawn above it.
TEST(SwipeCameraController, TouchesRoutedByTheUiTurnTheOrbitUnlessTheyLandOnAnElementAbove) {
    test::UiScene ui;
    registerGameTypes(ui.engine.types());
    Canvas* root = ui.canvas("Canvas");
    auto* orbit = ui.element(*root, "SwipeArea", test::UiScene::stretched())
                      ->gameObject()
                      .addComponent<SwipeCameraController>();
    ui.element(*root, "Stick", {{0.0f, 0.0f}, {0.0f, 0.0f}, {200.0f, 200.0f}, {0.0f, 0.0f}, {0.0f, 0.0f}});
    Input& input = ui.engine.input();
    ui.run(1);

    input.beginTouch(1, {400.0f, 300.0f});
    ui.run(1);
    EXPECT_TRUE(orbit->dragging());
    input.moveTouch(1, {500.0f, 250.0f});
    ui.run(1);
    EXPECT_FLOAT_EQ(orbit->yaw(), 20.0f);
    EXPECT_FLOAT_EQ(orbit->pitch(), 30.0f);
    input.moveTouch(1, {50.0f, 150.0f}); // over the stick now: still this press's drag
    ui.run(1);
    EXPECT_FLOAT_EQ(orbit->yaw(), -70.0f);
    EXPECT_FLOAT_EQ(orbit->pitch(), 50.0f);
    input.endTouch(1);
    ui.run(1);
    EXPECT_FALSE(orbit->dragging());

    input.beginTouch(2, {100.0f, 100.0f});
    ui.run(1);
    input.moveTouch(2, {150.0f, 190.0f});
    ui.run(1);
    EXPECT_FALSE(orbit->dragging());
    EXPECT_FLOAT_EQ(orbit->yaw(), -70.0f) << "the stick took that touch";
    EXPECT_FLOAT_EQ(orbit->pitch(), 50.0f);
}

// With the cursor locked, a mouse drag over the swipe area reaches the orbit twice over: as the
// mouse axes and as the UI's drag. It turns the orbit once, as far as the same drag by touch; with
// the cursor shown, the drag alone turns it.
TEST(SwipeCameraController, OneDragTurnsTheOrbitOnceWhateverDeliversIt) {
    test::UiScene ui;
    registerGameTypes(ui.engine.types());
    auto* orbit = ui.element(*ui.canvas("Canvas"), "SwipeArea", test::UiScene::stretched())
                      ->gameObject()
                      .addComponent<SwipeCameraController>();
    Input& input = ui.engine.input();
    input.setMousePosition({400.0f, 300.0f});
    ui.run(2);
    ASSERT_EQ(input.cursorLock(), CursorLock::Locked);
    const float start = orbit->yaw();

    input.beginTouch(1, {400.0f, 300.0f});
    ui.run(1);
    input.moveTouch(1, {500.0f, 300.0f});
    ui.run(1);
    input.endTouch(1);
    ui.run(1);
    const float byTouch = orbit->yaw() - start;
    EXPECT_FLOAT_EQ(byTouch, 20.0f);

    auto mouseDrag = [&] {
        const float before = orbit->yaw();
        input.pressKey(Key::Mouse0);
        ui.run(1);
        input.setMousePosition({500.0f, 300.0f});
        ui.run(1);
        input.releaseKey(Key::Mouse0);
        ui.run(1);
        input.setMousePosition({400.0f, 300.0f}); // back, with the button up
        return orbit->yaw() - before;
    };
    EXPECT_FLOAT_EQ(mouseDrag(), byTouch) << "locked: the mouse axes turn it, the drag does not again";
    orbit->showCursor = true;
    orbit->UpdateCursorState();
    ui.run(1);
    EXPECT_FLOAT_EQ(mouseDrag(), byTouch) << "shown: the drag turns it, the mouse axes do not";
}

TEST(SwipeCameraController, ScenesSetTheFieldsInOrderAndTheIgnoredLayersAsABitMask) {
    OrbitFixture f;
    const TypeInfo& type = f.engine.types().ensure<SwipeCameraController>();
    std::vector<std::string> names;
    for (const FieldInfo& field : type.fields)
        names.push_back(field.name);
    const std::vector<std::string> expected{"targetCamera",
                                            "target",
                                            "followDistance",
                                            "minFollowDistance",
                                            "verticalOffset",
                                            "horizontalOffset",
                                            "rotationSpeed",
                                            "smoothTime",
                                            "wallDetectionRange",
                                            "collisionIgnoreLayers",
                                            "collisionDetectionOffset",
                                            "visualizeCollisionDetection",
                                            "useMouse",
                                            "showCursor",
                                            "mouseSensitivity",
                                            "controllerSensitivity"};
    EXPECT_EQ(names, expected);

    const FieldInfo* mask = type.field("collisionIgnoreLayers");
    ASSERT_NE(mask, nullptr);
    test::FieldContextStub ctx(f.engine.types());
    Component* orbit = f.orbit; // fields are read and formatted through the component base
    EXPECT_TRUE(mask->read(orbit, Value(std::int64_t{4294967295}), ctx));
    EXPECT_EQ(f.orbit->collisionIgnoreLayers, 0xFFFFFFFFu);
    EXPECT_TRUE(mask->read(orbit, Value(256), ctx));
    EXPECT_EQ(mask->format(orbit), "256");
    for (const Value& bad : {Value(-1), Value(std::int64_t{4294967296}), Value(2.5), Value("Water")})
        EXPECT_FALSE(mask->read(orbit, bad, ctx)) << bad.toText();
    EXPECT_EQ(f.orbit->collisionIgnoreLayers, 256u) << "a bad value leaves the field as it was";
    EXPECT_EQ(ctx.errors.size(), 4u);
}

} // namespace
} // namespace lantern
