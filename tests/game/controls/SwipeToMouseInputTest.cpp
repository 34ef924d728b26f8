/*
 * Checks how SwipeToMouseInput turns a finger or the left mouse button moving over a screen area
 * into values read by name through GetAxis. The fixture lays out the area and runs a first frame;
 * each test then changes the input and runs another frame before reading the result, since the
 * component picks up input as frames run. Much of what is checked is when a value is kept and when
 * it goes back to zero, which differs between lifting inside the area, lifting outside it and
 * releasing the mouse button.
 */
#include "game/controls/SwipeToMouseInput.h"

#include "engine/app/Screen.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "game/controls/touchCam.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

// The swipe area covers the left half of an 800 x 600 screen: x 0..400. Frames of 0.25 s with
// sensitivity 4, so a move of n pixels publishes n.
struct SwipeFixture : test::TestEngine {
    static constexpr double frameTime = 0.25;
    SwipeToMouseInput* swipe = nullptr;

    SwipeFixture() {
        registerGameTypes(engine.types());
        engine.screen().setSize(800, 600);
        GameObject* area = world().createObject("SwipeArea");
        auto* rect = area->addComponent<RectTransform>();
        rect->setPivot({0.0f, 0.0f});
        rect->setSizeDelta({400.0f, 600.0f});
        rect->setAnchoredPosition({0.0f, 0.0f});
        swipe = world().createObject("Look")->addComponent<SwipeToMouseInput>();
        swipe->swipeArea = Ref<Image>(area->addComponent<Image>());
        swipe->sensitivity = 4.0f;
        frame();
    }
    Input& input() { return engine.input(); }
    void frame() { run(1, frameTime); }
    Vec2 published() const { return {swipe->GetAxis("Mouse X"), swipe->GetAxis("Mouse Y")}; }
};

TEST(SwipeToMouseInput, PublishesTheMovementAndKeepsItWhileTheFingerRests) {
    SwipeFixture f;
    // The positions used in these tests count as inside or outside according to this rectangle, so
    // the layout is confirmed first.
    ASSERT_EQ(f.swipe->swipeArea->gameObject().getComponent<RectTransform>()->screenRect(),
              (UiRect{0.0f, 0.0f, 400.0f, 600.0f}));
    f.input().beginTouch(0, {100.0f, 100.0f});
    f.frame();
    EXPECT_TRUE(f.swipe->swiping());
    EXPECT_EQ(f.published(), Vec2(0.0f));

    // The move is (130 - 100, 80 - 100) = (30, -20) pixels, and sensitivity 4 times 0.25 s leaves
    // it unchanged.
    f.input().moveTouch(0, {130.0f, 80.0f});
    f.frame();
    EXPECT_EQ(f.published(), Vec2(30.0f, -20.0f));

    // Names are exact: any other, letter case included, reads 0.
    for (const char* name : {"mouse x", "Mouse x", "MOUSE Y", "Mouse X ", "MouseX", "", "Horizontal"})
        EXPECT_EQ(f.swipe->GetAxis(name), 0.0f) << '"' << name << '"';

    f.run(3, SwipeFixture::frameTime); // resting
    EXPECT_EQ(f.published(), Vec2(30.0f, -20.0f));
    // Measured from the last position (130, 80), not from where the touch began: (135 - 130, 90 -
    // 80) = (5, 10).
    f.input().moveTouch(0, {135.0f, 90.0f});
    f.frame();
    EXPECT_EQ(f.published(), Vec2(5.0f, 10.0f));
}

TEST(SwipeToMouseInput, LiftingOrCancellingInsideTheAreaResets) {
    for (bool cancel : {false, true}) {
        SwipeFixture f;
        f.input().beginTouch(0, {100.0f, 100.0f});
        f.frame();
        f.input().moveTouch(0, {110.0f, 100.0f});
        f.frame();
        // A nonzero value has to be in place first, or the zero expected after the lift would
        // prove nothing.
        ASSERT_EQ(f.published(), Vec2(10.0f, 0.0f));
        if (cancel)
            f.input().cancelTouch(0);
        else
            f.input().endTouch(0);
        f.frame();
        EXPECT_FALSE(f.swipe->swiping()) << cancel;
        EXPECT_EQ(f.published(), Vec2(0.0f)) << cancel;
    }
}

TEST(SwipeToMouseInput, AFingerThatSlidesOutFreezesTheValueEvenWhenItLiftsThere) {
    SwipeFixture f;
    f.input().beginTouch(0, {300.0f, 100.0f});
    f.frame();
    f.input().moveTouch(0, {350.0f, 100.0f});
    f.frame();
    // Counting this move would publish (250, 40); the value stays at the last movement made
    // inside, (50, 0).
    f.input().moveTouch(0, {600.0f, 140.0f}); // out of the area
    f.frame();
    EXPECT_EQ(f.published(), Vec2(50.0f, 0.0f));
    f.input().endTouch(0);
    f.frame();
    EXPECT_EQ(f.published(), Vec2(50.0f, 0.0f)) << "lifted outside: not reset";
    f.run(2, SwipeFixture::frameTime);
    EXPECT_FALSE(f.swipe->swiping()) << "no finger and no button down";
    EXPECT_EQ(f.published(), Vec2(50.0f, 0.0f));
}

TEST(SwipeToMouseInput, ATouchThatBeginsOutsidePublishesNothing) {
    SwipeFixture f;
    f.input().beginTouch(0, {600.0f, 100.0f});
    f.frame();
    f.input().moveTouch(0, {300.0f, 100.0f}); // moved inside
    f.frame();
    // This move runs wholly inside the area, from x 300 to 250, and still publishes nothing: where
    // the touch began decides.
    f.input().moveTouch(0, {250.0f, 120.0f});
    f.frame();
    EXPECT_FALSE(f.swipe->swiping());
    EXPECT_EQ(f.published(), Vec2(0.0f));
}

TEST(SwipeToMouseInput, PausedGamePublishesNoMovementWhileTouchCamStillTurns) {
    SwipeFixture f;
    auto* cam = f.world().createObject("Camera")->addComponent<touchCam>();
    f.frame();
    // With time scale 0 the frame time is zero, so the 100 pixel move is multiplied down to 0
    // although the swipe itself is still tracked. The camera's turn depends on the share of the
    // screen crossed, 100 / 800 of 180 degrees, and not on time.
    f.engine.time().setTimeScale(0.0f);
    f.input().beginTouch(0, {100.0f, 100.0f});
    f.frame();
    f.input().moveTouch(0, {200.0f, 100.0f});
    f.frame();
    EXPECT_TRUE(f.swipe->swiping());
    EXPECT_EQ(f.published(), Vec2(0.0f));
    EXPECT_FLOAT_EQ(cam->yaw(), 22.5f); // 100 of 800 pixels: 22.5 degrees
}

TEST(SwipeToMouseInput, TheLeftMouseButtonStandsInWithNoTouchDown) {
    SwipeFixture f;
    f.input().setMousePosition({100.0f, 100.0f});
    f.frame();
    f.input().setMousePosition({500.0f, 100.0f});
    f.input().pressKey(Key::Mouse0);
    f.frame();
    EXPECT_FALSE(f.swipe->swiping()) << "held outside the area: nothing changes";

    // Unlike a touch, a button pressed outside starts a swipe once the cursor enters while it is
    // held. The jump from x 500 to 100 is not published, because the first frame of a swipe only
    // sets the starting position.
    f.input().setMousePosition({100.0f, 100.0f});
    f.frame();
    EXPECT_TRUE(f.swipe->swiping());
    EXPECT_EQ(f.published(), Vec2(0.0f));
    f.input().setMousePosition({120.0f, 90.0f});
    f.frame();
    EXPECT_EQ(f.published(), Vec2(20.0f, -10.0f));

    // Releasing the button ends the swipe but leaves the last value in place, where a finger
    // lifted inside the area resets it. The value is cleared only when the next press starts a
    // swipe.
    f.input().releaseKey(Key::Mouse0);
    f.frame();
    EXPECT_FALSE(f.swipe->swiping());
    EXPECT_EQ(f.published(), Vec2(20.0f, -10.0f)) << "kept after the release";
    f.input().pressKey(Key::Mouse0);
    f.frame();
    EXPECT_EQ(f.published(), Vec2(0.0f)) << "a new mouse swipe starts from 0";
}

TEST(SwipeToMouseInput, AMissingAreaIsReportedOnceAndIgnoresSwipes) {
    SwipeFixture f;
    // The area is taken away after the fixture's first frame, so the component meets the empty
    // reference while running. Two frames follow with a touch down, and the single error expected
    // at the end shows that the report is not repeated each frame.
    f.swipe->swipeArea = Ref<Image>();
    f.input().beginTouch(0, {100.0f, 100.0f});
    f.frame();
    f.input().moveTouch(0, {110.0f, 100.0f});
    f.frame();
    EXPECT_FALSE(f.swipe->swiping());
    EXPECT_EQ(f.published(), Vec2(0.0f));
    EXPECT_EQ(f.log.count(LogLevel::Error), 1u);
}

} // namespace
} // namespace lantern
