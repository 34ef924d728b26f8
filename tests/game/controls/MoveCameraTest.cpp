/*
 * Drives one press and one release through the pointer events of an object carrying MoveCamera and
 * checks what each leaves behind: a separate pointer object's visibility and position, the
 * component's press state, and two named axes in the engine's virtual input. The steps build on
 * one another and reuse one event object, so their order matters.
 */
#include "game/controls/MoveCamera.h"

#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

namespace lantern {
namespace {

TEST(MoveCamera, ShowsThePointerWhilePressedAndResetsTheAxesOnRelease) {
    test::TestEngine t;
    registerGameTypes(t.engine.types());
    VirtualInput& registry = t.engine.input().virtualInput();
    registry.registerAxis("Mouse X").update(0.5f); // an axis of that name is reused
    GameObject* pointer = t.world().createObject("TouchPointer");
    GameObject* pad = t.world().createObject("CameraPad");
    auto* camera = pad->addComponent<MoveCamera>();
    camera->touchPointer = Ref<RectTransform>(pointer->addComponent<RectTransform>());
    // The pointer is hidden and "Mouse Y" is registered by the end of this first frame; the test
    // itself creates only "Mouse X".
    t.run(1);
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_EQ(camera->Sensitivity_X, 1.0f);
    EXPECT_EQ(camera->Sensitivity_Y, 1.0f);
    ASSERT_TRUE(registry.axisExists("Mouse Y"));

    PointerEventData e;
    e.pointerId = 4;
    e.position = {320.0f, 140.0f};
    EventSystem::sendPointerDown(*pad, e);
    EXPECT_TRUE(pointer->activeSelf());
    EXPECT_EQ(pointer->transform().position(), Vec3(320.0f, 140.0f, 0.0f));
    EXPECT_TRUE(camera->isPressed);
    EXPECT_EQ(camera->currentPointerID, 4);
    EXPECT_EQ(camera->previoustouchPosition, Vec2(320.0f, 140.0f));
    // A nonzero value here lets the zero expected after the release prove a reset, not an axis
    // that was never moved.
    registry.axis("Mouse Y")->update(-0.25f);
    t.run(2);
    EXPECT_FLOAT_EQ(registry.axis("Mouse X")->value(), 0.5f) << "pressed: the axes keep their values";
    EXPECT_FLOAT_EQ(registry.axis("Mouse Y")->value(), -0.25f);

    e.position = {360.0f, 150.0f};
    EventSystem::sendPointerUp(*pad, e);
    EXPECT_FALSE(pointer->activeSelf());
    EXPECT_EQ(pointer->transform().position(), Vec3(360.0f, 150.0f, 0.0f));
    EXPECT_FALSE(camera->isPressed);
    EXPECT_EQ(camera->touchDirection, Vec2(0.0f));
    EXPECT_FLOAT_EQ(registry.axis("Mouse X")->value(), 0.0f);
    EXPECT_FLOAT_EQ(registry.axis("Mouse Y")->value(), 0.0f);
}

} // namespace
} // namespace lantern
