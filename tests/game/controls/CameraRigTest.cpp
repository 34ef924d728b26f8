#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/TypeRegistry.h"
#include "game/GameTypes.h"
#include "game/controls/CameraAutoDeactivateOthers.h"
#include "game/controls/RotateToCameraWhenMoving.h"
#include "game/controls/SmoothFollowRotation.h"
#include "tests/support/TestEngine.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace lantern {
namespace {

struct RigFixture : test::TestEngine {
    RigFixture() { registerGameTypes(engine.types()); }

    // A camera object, inactive until the test switches it on, with the hand-over behaviour.
    Camera* switchingCamera(const std::string& name) {
        GameObject* o = world().createObject(name);
        o->setActive(false);
        auto* camera = o->addComponent<Camera>();
        o->addComponent<CameraAutoDeactivateOthers>();
        return camera;
    }
    Camera* plainCamera(const std::string& name) {
        return world().createObject(name)->addComponent<Camera>();
    }
};

// Cameras switched on and off by their objects: A, then B and C on top, then unwound in reverse
// order. "Hidden" sits on an inactive object with its flag set; "Off" was switched off beforehand.
TEST(CameraAutoDeactivateOthers, NestedSwitchesUnwindInReverseOrder) {
    RigFixture f;
    Camera* off = f.plainCamera("Off");
    off->setEnabled(false);
    Camera* hidden = f.plainCamera("Hidden");
    hidden->gameObject().setActive(false);
    Camera* a = f.switchingCamera("A");
    Camera* b = f.switchingCamera("B");
    Camera* c = f.switchingCamera("C");

    struct Step {
        const char* what;
        Camera* object; // its object is switched
        bool active;
        // Enabled flags of A, B, C, Hidden, Off afterwards.
        std::vector<bool> flags;
    };
    const Step steps[] = {
        {"A on: everything else off, the inactive ones too", a, true, {true, false, false, false, false}},
        {"B on while A's behaviour is enabled", b, true, {false, true, false, false, false}},
        {"C on top", c, true, {false, false, true, false, false}},
        {"C off: B back; C keeps its own flag", c, false, {false, true, true, false, false}},
        {"B off: A back", b, false, {true, true, true, false, false}},
        {"A off: what A switched off comes back; Off stays off", a, false, {true, true, true, true, false}},
    };
    for (const Step& step : steps) {
        step.object->gameObject().setActive(step.active);
        f.run(1);
        const std::vector<bool> flags{a->enabled(), b->enabled(), c->enabled(), hidden->enabled(),
                                      off->enabled()};
        EXPECT_EQ(flags, step.flags) << step.what;
    }
    b->gameObject().setActive(true);
    EXPECT_TRUE(b->live());
    EXPECT_FALSE(a->enabled()) << "and it all works again";
    EXPECT_EQ(f.log.count(LogLevel::Warning) + f.log.count(LogLevel::Error), 0u);
}

TEST(CameraAutoDeactivateOthers, SkipsDestroyedCamerasAndNeedsACameraOfItsOwn) {
    RigFixture f;
    Camera* kept = f.plainCamera("Kept");
    Camera* doomed = f.plainCamera("Doomed");
    GameObject* bare = f.world().createObject("NoCamera");
    bare->addComponent<CameraAutoDeactivateOthers>();
    EXPECT_TRUE(kept->enabled() && doomed->enabled()) << "no camera of its own: nothing switched";

    Camera* view = f.switchingCamera("View");
    view->gameObject().setActive(true);
    EXPECT_FALSE(kept->enabled());
    EXPECT_FALSE(doomed->enabled());

    f.world().destroyNow(doomed->gameObject());
    view->gameObject().setActive(false);
    EXPECT_TRUE(kept->enabled());
    f.run(1);
    EXPECT_EQ(f.log.count(LogLevel::Warning) + f.log.count(LogLevel::Error), 0u);
}

// A follower under a parent turned 90 degrees about Y, following a leader's world rotation.
struct FollowFixture : RigFixture {
    GameObject* leader = world().createObject("Leader");
    GameObject* holder = world().createObject("Holder");
    GameObject* follower = world().createObject("Follower", nullptr, holder);
    SmoothFollowRotation* follow = follower->addComponent<SmoothFollowRotation>();

    FollowFixture() {
        holder->transform().setEulerAngles({0.0f, 90.0f, 0.0f});
        follower->transform().setRotation(identityRotation());
        leader->transform().setEulerAngles({0.0f, 60.0f, 0.0f});
        follow->parentTransform = Ref<GameObject>(leader);
    }
    float gap() const {
        return angleBetween(follower->transform().rotation(), leader->transform().rotation());
    }
};

TEST(SmoothFollowRotation, EasesTheWorldRotationByFrameTimeTimesSpeedAndSnapsAtOne) {
    struct Case {
        double frameTime;
        float gapAfter; // degrees, from 60
    };
    const Case cases[] = {
        {1.0 / 60.0, 55.17f}, // a twelfth of the way, as a linear blend (a spherical one gives 55.0)
        {0.2, 0.0f},          // 0.2 x 5 = 1: lands on it
        {0.25, 0.0f},         // beyond 1 is clamped
    };
    for (const Case& c : cases) {
        FollowFixture f;
        f.run(1, c.frameTime);
        EXPECT_NEAR(f.gap(), c.gapAfter, 0.02f) << "frame time " << c.frameTime;
    }

    FollowFixture f;
    f.engine.time().setTimeScale(0.0f);
    f.run(5);
    EXPECT_NEAR(f.gap(), 60.0f, 1e-3f) << "paused";
    f.engine.time().setTimeScale(1.0f);
    f.follow->parentTransform = nullptr;
    f.run(5);
    EXPECT_NEAR(f.gap(), 60.0f, 1e-3f) << "nothing to follow";
}

// A character with a camera behind it looking down 45 degrees toward world +X; frames of 0.02 s,
// so the default speed 10 turns a fifth of the way per frame.
struct TurnFixture : RigFixture {
    static constexpr double frameTime = 0.02;
    GameObject* character = world().createObject("Character");
    GameObject* camera = world().createObject("Camera");
    RotateToCameraWhenMoving* turn = character->addComponent<RotateToCameraWhenMoving>();

    TurnFixture() {
        camera->transform().setEulerAngles({45.0f, 90.0f, 0.0f});
        turn->cameraTransform = Ref<GameObject>(camera);
        run(1, frameTime); // the first frame takes the starting position
    }
    // n frames, each after moving the character by step.
    void move(Vec3 step, int n = 1) {
        for (int i = 0; i < n; ++i) {
            character->transform().translate(step);
            run(1, frameTime);
        }
    }
    float yawGap() const {
        return angleBetween(character->transform().rotation(), lookRotation(axes::right));
    }
};

TEST(RotateToCameraWhenMoving, TurnsToTheCameraHeadingOnlyWhenMovingHorizontally) {
    struct Case {
        std::string what;
        Vec3 step;         // per frame
        float gapAfterOne; // degrees from facing +X, starting at 90
    };
    const Case cases[] = {
        {"walking", {0.0f, 0.0f, 0.05f}, 72.0f}, // a fifth of 90 degrees
        {"diagonal, above the threshold", {0.008f, 0.0f, 0.008f}, 72.0f},
        {"rising only", {0.0f, 1.0f, 0.0f}, 90.0f},
        {"falling and creeping", {0.005f, -2.0f, 0.0f}, 90.0f},
        {"exactly the threshold", {0.01f, 0.0f, 0.0f}, 90.0f},
    };
    for (const Case& c : cases) {
        TurnFixture f;
        f.move(c.step);
        EXPECT_NEAR(f.yawGap(), c.gapAfterOne, 0.05f) << c.what;
    }

    TurnFixture f;
    f.move({0.1f, 0.0f, 0.0f}, 100);
    EXPECT_NEAR(f.yawGap(), 0.0f, 1e-3f);
    EXPECT_NEAR(f.character->transform().up().y, 1.0f, 1e-5f) << "a pure yaw: the camera's pitch is dropped";
}

TEST(RotateToCameraWhenMoving, PausedMovementKeepsTrackingWithoutTurning) {
    TurnFixture f;
    f.engine.time().setTimeScale(0.0f);
    f.move({0.0f, 0.0f, 1.0f}, 3);
    EXPECT_NEAR(f.yawGap(), 90.0f, 1e-3f) << "t is 0 while paused";
    f.engine.time().setTimeScale(1.0f);
    f.move(Vec3(0.0f));
    EXPECT_NEAR(f.yawGap(), 90.0f, 1e-3f) << "the paused moves were tracked: standing still now";

    // No camera: no turn, but the position is still tracked.
    f.turn->cameraTransform = nullptr;
    f.move({0.0f, 0.0f, 1.0f});
    f.turn->cameraTransform = Ref<GameObject>(f.camera);
    f.move(Vec3(0.0f));
    EXPECT_NEAR(f.yawGap(), 90.0f, 1e-3f);

    // A camera looking straight down has no heading: the character keeps its rotation.
    f.camera->transform().setEulerAngles({90.0f, 0.0f, 0.0f});
    f.move({0.0f, 0.0f, 1.0f}, 3);
    EXPECT_NEAR(f.yawGap(), 90.0f, 1e-3f);
    EXPECT_EQ(f.log.count(LogLevel::Warning) + f.log.count(LogLevel::Error), 0u);
}

} // namespace
} // namespace lantern
