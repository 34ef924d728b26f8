#include "game/controls/touchCam.h"

#include "engine/app/Screen.h"
#include "engine/input/Input.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/GameTypes.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <vector>

namespace lantern {
namespace {

// An 800 x 600 screen: a full-height swipe is 90 degrees of pitch, a full-width one 180 of yaw.
struct CamFixture : test::TestEngine {
    GameObject* object = nullptr;
    touchCam* cam = nullptr;

    CamFixture() {
        registerGameTypes(engine.types());
        engine.screen().setSize(800, 600);
        object = world().createObject("Camera");
        object->transform().setEulerAngles({10.0f, 20.0f, 30.0f}); // as the scene left it
        cam = object->addComponent<touchCam>();
        run(1);
    }
    Input& input() { return engine.input(); }
    // One swipe of finger 0, one frame per point, then lifted.
    void swipe(const std::vector<Vec2>& points) {
        input().beginTouch(0, points.front());
        run(1);
        for (std::size_t i = 1; i < points.size(); ++i) {
            input().moveTouch(0, points[i]);
            run(1);
        }
        input().endTouch(0);
        run(2);
    }
};

TEST(TouchCam, StartsLevelAndMapsTheSwipeFromTheTouchStart) {
    CamFixture f;
    EXPECT_LT(angleBetween(f.object->transform().rotation(), identityRotation()), 1e-3f);

    // Up by a quarter of the height: 22.5 degrees up, wrapped to 337.5.
    f.input().beginTouch(0, {400.0f, 100.0f});
    f.run(1);
    f.input().moveTouch(0, {400.0f, 250.0f});
    f.run(1);
    EXPECT_FLOAT_EQ(f.cam->pitch(), 337.5f);
    EXPECT_FLOAT_EQ(f.cam->yaw(), 0.0f);
    EXPECT_LT(angleBetween(f.object->transform().rotation(), eulerToRotation({337.5f, 0.0f, 0.0f})), 1e-3f);

    // Up by half the height, then back where it began: the start value again.
    f.input().moveTouch(0, {400.0f, 400.0f});
    f.run(1);
    EXPECT_FLOAT_EQ(f.cam->pitch(), 315.0f);
    f.input().moveTouch(0, {400.0f, 100.0f});
    f.run(1);
    EXPECT_FLOAT_EQ(f.cam->pitch(), 0.0f);

    // A resting finger and a second finger change nothing; a new touch rebases on the angles.
    f.input().beginTouch(1, {0.0f, 0.0f});
    f.run(1);
    f.input().moveTouch(1, {800.0f, 600.0f});
    f.run(1);
    EXPECT_FLOAT_EQ(f.cam->pitch(), 0.0f);
    f.input().endTouch(0);
    f.input().endTouch(1);
    f.run(2);
    f.swipe({{100.0f, 300.0f}, {300.0f, 300.0f}}); // a quarter of the width right: 45
    f.swipe({{600.0f, 300.0f}, {800.0f, 300.0f}});
    EXPECT_FLOAT_EQ(f.cam->yaw(), 90.0f);
    f.swipe({{800.0f, 300.0f}, {0.0f, 300.0f}}); // the full width left: -90, wrapped
    EXPECT_FLOAT_EQ(f.cam->yaw(), 270.0f);
    EXPECT_LT(angleBetween(f.object->transform().rotation(), eulerToRotation({0.0f, 270.0f, 0.0f})), 1e-3f);
}

TEST(TouchCam, TheHorizontalDirectionIsReversedOnlyStrictlyBetween90And270) {
    struct Case {
        const char* what;
        std::vector<std::vector<Vec2>> swipes; // the last one moves a quarter of the width right
        float pitch, yaw;
    };
    const Case cases[] = {
        {"pitch exactly 90", {{{400.0f, 600.0f}, {600.0f, 0.0f}}}, 90.0f, 45.0f},
        {"pitch exactly 270", {{{400.0f, 0.0f}, {600.0f, 600.0f}}}, 270.0f, 45.0f},
        {"upside down at 135",
         {{{400.0f, 600.0f}, {400.0f, 0.0f}}, {{400.0f, 300.0f}, {600.0f, 0.0f}}},
         135.0f,
         315.0f},
        {"level", {{{400.0f, 300.0f}, {600.0f, 300.0f}}}, 0.0f, 45.0f},
    };
    for (const Case& c : cases) {
        CamFixture f;
        for (const auto& s : c.swipes)
            f.swipe(s);
        EXPECT_FLOAT_EQ(f.cam->pitch(), c.pitch) << c.what;
        EXPECT_FLOAT_EQ(f.cam->yaw(), c.yaw) << c.what;
    }
}

} // namespace
} // namespace lantern
