/*
 * Checks that a look pad publishes the latest drag delta in a class-wide value and holds it until
 * the pointer is lifted. One test sends pointer events straight to the pad's object; the other
 * feeds finger positions through the input and UI systems, so the delta comes from two successive
 * positions. The value outlives each test's engine, so both tests zero it before their first
 * check.
 */
#include "game/controls/TouchLook.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"
#include "tests/support/UiScene.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

TEST(TouchLook, PublishesTheLastDragUntilReleasedAndAPressAloneChangesNothing) {
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    TouchLook::TouchDist = Vec2(0.0f); // class-wide: other tests may have left a value
    GameObject* pad = t.world().createObject("LookPad");
    pad->addComponent<TouchLook>();
    t.run(1);

    PointerEventData e;
    e.pointerId = 3;
    e.delta = {12.0f, -4.0f};
    EventSystem::sendPointerDown(*pad, e);
    EXPECT_EQ(TouchLook::TouchDist, Vec2(0.0f)) << "the press carries a delta but changes nothing";
    EventSystem::sendDrag(*pad, e);
    EXPECT_EQ(TouchLook::TouchDist, Vec2(12.0f, -4.0f));
    t.run(3); // the finger rests: no events, the value stays
    EXPECT_EQ(TouchLook::TouchDist, Vec2(12.0f, -4.0f));
    // A drag replaces the value instead of adding to it: a running sum would give (13, -2) here.
    e.delta = {1.0f, 2.0f};
    EventSystem::sendDrag(*pad, e);
    EXPECT_EQ(TouchLook::TouchDist, Vec2(1.0f, 2.0f));
    EventSystem::sendPointerDown(*pad, e); // another press, e.g. a second finger
    EXPECT_EQ(TouchLook::TouchDist, Vec2(1.0f, 2.0f));
    // The event still carries (1, 2), so the zero comes from the release itself and not from its
    // delta.
    EventSystem::sendPointerUp(*pad, e);
    EXPECT_EQ(TouchLook::TouchDist, Vec2(0.0f));
}

TEST(TouchLook, FollowsAFingerOnItsElement) {
    test::UiScene ui;
    registerGameTypes(ui.engine.types());
    TouchLook::TouchDist = Vec2(0.0f);
    RectTransform* pad = ui.element(*ui.canvas("Canvas"), "LookPad", test::UiScene::stretched());
    pad->gameObject().addComponent<TouchLook>();
    ui.run(1);

    Input& input = ui.engine.input();
    input.beginTouch(0, {500.0f, 300.0f});
    ui.run(1);
    EXPECT_EQ(TouchLook::TouchDist, Vec2(0.0f));
    // From (500, 300) to (515, 295) the finger moves by (15, -5).
    input.moveTouch(0, {515.0f, 295.0f});
    ui.run(1);
    EXPECT_EQ(TouchLook::TouchDist, Vec2(15.0f, -5.0f));
    ui.run(2); // resting
    EXPECT_EQ(TouchLook::TouchDist, Vec2(15.0f, -5.0f));
    input.endTouch(0);
    ui.run(1);
    EXPECT_EQ(TouchLook::TouchDist, Vec2(0.0f));
}

} // namespace
} // namespace lantern
