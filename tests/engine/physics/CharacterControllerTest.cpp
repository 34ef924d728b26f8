#include "tests/engine/physics/PhysicsFixture.h"

#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/input/Key.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

// Records "Object.enter(Other)" for each trigger callback.
class TriggerTrace : public Component {
public:
    std::vector<std::string>* trace = nullptr;
    void onTriggerEnter(Collider& other) override { record("enter", other); }
    void onTriggerStay(Collider& other) override { record("stay", other); }
    void onTriggerExit(Collider& other) override { record("exit", other); }

private:
    void record(const char* what, Collider& other) {
        trace->push_back(gameObject().name() + "." + what + "(" + other.gameObject().name() + ")");
    }
};

Vec3 flat(const Vec3& v) {
    return {v.x, 0.0f, v.z};
}

class CharacterControllerTest : public test::PhysicsTest {
protected:
    // The height of a default controller's centre standing on the floor: half its height plus the
    // skin.
    static constexpr float kStand = 1.08f;

    // A large floor with its top at y = 0.
    void floor() { wall("Floor", {0, -0.5f, 0}, {60, 1, 60}); }

    CharacterController* hero(const Vec3& at, const std::string& name = "Hero") {
        return object(name, at)->addComponent<CharacterController>();
    }
    static Vec3 at(const CharacterController* c) { return c->transform().position(); }

    // A straight ramp rising along +x from the floor at x = x0, turned `degrees` up, 4 wide
    // (across z) around z.
    void ramp(float degrees, float x0, float z = 0.0f) {
        const Quat turn = glm::angleAxis(glm::radians(degrees), axes::forward);
        const Vec3 half{5.0f, 0.25f, 2.0f};
        GameObject* o = object("Ramp");
        o->transform().setRotation(turn);
        // Its top face starts at (x0, 0).
        o->transform().setPosition(Vec3(x0, 0.0f, z) - turn * Vec3(-half.x, half.y, 0.0f));
        box(*o, half * 2.0f);
    }

    void walk(CharacterController* c, const Vec3& step, int moves) {
        for (int i = 0; i < moves; ++i)
            c->move(step);
    }

    std::size_t errors() const { return t.log.count(LogLevel::Error); }
    std::size_t problems() const { return t.log.count(LogLevel::Warning) + errors(); }
};

TEST_F(CharacterControllerTest, AWallStopsItHoweverFarItIsSent) {
    floor();
    wall("Wall", {3, 1, 0}, {0.2f, 2, 6}); // its face at x = 2.9
    CharacterController* c = hero({0, kStand, 0});

    const CollisionFlags flags = c->move({50, 0, 0});
    EXPECT_TRUE(any(flags & CollisionFlags::Sides));
    EXPECT_NEAR(at(c).x, 2.9f - 0.5f - c->skinWidth, 0.02f);
    EXPECT_NEAR(at(c).y, kStand, 0.01f);

    // The physics world sees it where it went at once: a ray cast meets it without a step.
    const auto hit = cast({-5, kStand, 0}, axes::right);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, c);
    EXPECT_NEAR(hit->point.x, at(c).x - 0.5f, 0.01f);

    // Pushing on into the wall moves nothing.
    const Vec3 before = at(c);
    EXPECT_TRUE(any(c->move({0.5f, 0, 0}) & CollisionFlags::Sides));
    EXPECT_NEAR(glm::length(at(c) - before), 0.0f, 1e-3f);
}

TEST_F(CharacterControllerTest, AWallMetAtAnAngleIsSlidAlong) {
    floor();
    wall("Wall", {3, 1, 0}, {0.2f, 2, 40});
    CharacterController* c = hero({0, kStand, 0});
    c->move({5, 0, 5});
    EXPECT_NEAR(at(c).x, 2.9f - 0.5f - c->skinWidth, 0.02f);
    // What went into the wall is lost, what went along it is kept.
    EXPECT_NEAR(at(c).z, 5.0f, 0.05f);
    EXPECT_NEAR(at(c).y, kStand, 0.01f);
}

TEST_F(CharacterControllerTest, StepsUpToStepOffsetAreClimbed) {
    floor();
    struct Case {
        float height;
        bool climbed;
    };
    const Case cases[] = {{0.1f, true}, {0.28f, true}, {0.35f, false}, {0.4f, false}, {0.8f, false}};
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const Case& k = cases[i];
        const float lane = 6.0f * static_cast<float>(i);
        wall("Step", {4, k.height / 2, lane}, {4, k.height, 3}); // from x = 2 to 6
        // One walks up in small moves, the other is sent all the way in one.
        CharacterController* walker = hero({0, kStand, lane - 0.8f}, "Walker");
        CharacterController* runner = hero({0, kStand, lane + 0.8f}, "Runner");
        for (CharacterController* c : {walker, runner})
            c->move({0, -0.1f, 0}); // stands on the floor
        walk(walker, {0.1f, 0, 0}, 40);
        runner->move({3, 0, 0});
        for (CharacterController* c : {walker, runner}) {
            SCOPED_TRACE(testing::Message() << c->gameObject().name() << " at a step of " << k.height);
            if (k.climbed) {
                EXPECT_NEAR(at(c).x, c == walker ? 4.0f : 3.0f, 0.02f);
                // Its bottom on the step's top, with at most the skin between.
                EXPECT_GE(at(c).y, 1.0f + k.height);
                EXPECT_LE(at(c).y, kStand + k.height + 0.01f);
                EXPECT_TRUE(c->isGrounded());
            } else {
                // Against the step's side (its edge, met low on the capsule, may leave less than
                // the skin across), never over it.
                EXPECT_GT(at(c).x, 2.0f - 0.5f - c->skinWidth - 0.02f);
                EXPECT_LE(at(c).x, 2.0f - 0.5f + 0.005f);
                EXPECT_NEAR(at(c).y, kStand, 0.02f);
            }
        }
    }
}

TEST_F(CharacterControllerTest, SlopesUpToSlopeLimitAreWalkedAndSteeperOnesAreNot) {
    floor();
    ramp(30.0f, 2.0f, 0.0f);
    ramp(60.0f, 2.0f, 10.0f);
    CharacterController* gentle = hero({0, kStand, 0}, "Gentle");
    CharacterController* steep = hero({0, kStand, 10}, "Steep");
    for (CharacterController* c : {gentle, steep}) {
        c->move({0, -0.1f, 0});
        walk(c, {0.1f, -0.01f, 0}, 50);
    }

    // On the slope the lower cap rests against it: its centre is (radius + skin) / cos 30 above
    // the slope, and the capsule's middle half a unit higher.
    const Vec3 g = at(gentle);
    EXPECT_NEAR(g.x, 5.0f, 0.05f);
    EXPECT_NEAR(g.y,
                (g.x - 2.0f) * std::tan(glm::radians(30.0f)) + 0.58f / std::cos(glm::radians(30.0f)) + 0.5f,
                0.03f);
    EXPECT_TRUE(gentle->isGrounded());

    const Vec3 s = at(steep);
    EXPECT_LT(s.x, 2.0f);
    EXPECT_NEAR(s.y, kStand, 0.02f);
    EXPECT_TRUE(steep->isGrounded()); // on the floor at the foot of the slope
}

TEST_F(CharacterControllerTest, ItSlidesDownASlopeTooSteepToStandOn) {
    floor();
    ramp(60.0f, 2.0f);
    // Just above the slope where it is 3.5 high.
    CharacterController* c = hero({4, 3.5f + 0.58f / std::cos(glm::radians(60.0f)) + 0.5f + 0.05f, 0});
    c->moveFromInput = true;
    steps(10);
    EXPECT_FALSE(c->isGrounded());
    EXPECT_LT(at(c).x, 4.0f); // down the slope, not straight down into it
    steps(150);
    EXPECT_TRUE(c->isGrounded());
    EXPECT_NEAR(at(c).y, kStand, 0.02f);
    EXPECT_LT(at(c).x, 2.0f);
}

TEST_F(CharacterControllerTest, GravityLandsItOnTheFloor) {
    floor();
    CharacterController* c = hero({0, 5, 0});
    c->moveFromInput = true;
    steps(2);
    EXPECT_FALSE(c->isGrounded());
    // Each frame the fall speeds up by gravity x frame time and goes that far x frame time.
    const Vec3 v = c->fallVelocity();
    const float y = at(c).y;
    steps(1);
    EXPECT_NEAR(c->fallVelocity().y, v.y - 9.81f * kStep, 1e-4f);
    EXPECT_NEAR(at(c).y, y + c->fallVelocity().y * kStep, 1e-4f);

    steps(100);
    EXPECT_TRUE(c->isGrounded());
    EXPECT_TRUE(any(c->collisionFlags() & CollisionFlags::Below));
    EXPECT_NEAR(at(c).y, kStand, 0.01f);
    EXPECT_EQ(c->fallVelocity(), Vec3(0.0f));
    EXPECT_EQ(at(c).x, 0.0f);
}

TEST_F(CharacterControllerTest, InputMovesItAlongTheViewHeading) {
    floor();
    CharacterController* c = hero({0, kStand, 0});
    c->moveFromInput = true;
    GameObject* view = object("View", {0, 3, -4});
    view->transform().setEulerAngles({25, 90, 0}); // turned a quarter and looking down
    c->viewCamera = view;
    const Vec3 heading = glm::normalize(flat(view->transform().forward()));
    const Vec3 right = glm::cross(axes::up, heading);
    steps(1);

    Input& input = t.engine.input();
    Vec3 before = at(c);
    input.pressKey(Key::W);
    steps(25);
    Vec3 moved = at(c) - before;
    EXPECT_GT(glm::length(moved), 0.5f);
    EXPECT_GT(glm::dot(glm::normalize(moved), heading), 0.9999f);
    EXPECT_NEAR(moved.y, 0.0f, 0.01f);
    input.releaseKey(Key::W);
    steps(25); // the key axis falls back to 0

    // Full deflection on both axes at once is no faster than on one: 4 units per second.
    input.virtualInput().registerAxis("Horizontal").update(1.0f);
    input.virtualInput().registerAxis("Vertical").update(1.0f);
    before = at(c);
    steps(50);
    moved = at(c) - before;
    EXPECT_NEAR(glm::length(moved), 4.0f * 50 * kStep, 0.01f);
    EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(heading + right)), 0.9999f);
}

TEST_F(CharacterControllerTest, WithoutAViewTheMainCameraOrTheWorldAxesGiveTheHeading) {
    CharacterController* c = hero({0, 0, 0});
    c->moveFromInput = true;
    c->useGravity = false;
    t.engine.input().virtualInput().registerAxis("Vertical").update(1.0f);
    steps(5);
    EXPECT_NEAR(at(c).z, 4.0f * 5 * kStep, 1e-4f); // no camera: +z

    GameObject* main = object("Main");
    main->addComponent<Camera>();
    main->setTag("MainCamera");
    main->transform().setEulerAngles({0, 180, 0});
    const Vec3 before = at(c);
    steps(5);
    const Vec3 moved = at(c) - before;
    EXPECT_GT(glm::dot(glm::normalize(moved), glm::normalize(flat(main->transform().forward()))), 0.9999f);

    // A view that was destroyed reads as empty: the main camera again.
    GameObject* view = object("View");
    c->viewCamera = view;
    world().destroyNow(*view);
    const Vec3 again = at(c);
    steps(5);
    EXPECT_GT(glm::dot(glm::normalize(at(c) - again), glm::normalize(moved)), 0.9999f);
}

TEST_F(CharacterControllerTest, APausedFrameMovesNothing) {
    CharacterController* c = hero({0, 5, 0});
    c->moveFromInput = true;
    t.engine.input().virtualInput().registerAxis("Vertical").update(1.0f);
    t.engine.time().setTimeScale(0.0f);
    steps(10);
    EXPECT_EQ(at(c), Vec3(0, 5, 0));
    EXPECT_EQ(c->fallVelocity(), Vec3(0.0f));
    t.engine.time().setTimeScale(1.0f);
    steps(1);
    EXPECT_NE(at(c), Vec3(0, 5, 0));
}

// Looking from the axes: the controller's object turns about world up, its camera pitches.
TEST_F(CharacterControllerTest, LookingTurnsTheBodyAndPitchesTheCameraWithinMaxPitch) {
    struct Case {
        const char* name;
        bool look;
        float timeScale;
        float x, y;  // axis values held for every frame
        int frames;  // at the default 2 degrees per unit
        float yaw;   // expected body yaw, degrees
        float pitch; // expected camera pitch, degrees (down is positive)
    };
    const Case cases[] = {
        {"off by default", false, 1.0f, 3.0f, 3.0f, 5, 0.0f, 10.0f},
        {"yaw right", true, 1.0f, 3.0f, 0.0f, 5, 30.0f, 10.0f},
        {"yaw left past a half turn", true, 1.0f, -10.0f, 0.0f, 10, 160.0f, 10.0f},
        {"up looks up", true, 1.0f, 0.0f, 2.0f, 5, 0.0f, -10.0f},
        {"down stops at maxPitch", true, 1.0f, 0.0f, -10.0f, 10, 0.0f, 80.0f},
        {"up stops at maxPitch", true, 1.0f, 0.0f, 10.0f, 10, 0.0f, -80.0f},
        {"paused", true, 0.0f, 3.0f, 3.0f, 5, 0.0f, 10.0f},
    };
    Input& input = t.engine.input();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        CharacterController* c = hero({0, 0, 0}, k.name);
        c->useGravity = false;
        c->lookFromInput = k.look;
        GameObject* camera = object("Camera", {0, 0.6f, 0}, &c->gameObject());
        camera->transform().setLocalEulerAngles({10, 0, 0});
        c->lookCamera = camera;
        t.engine.time().setTimeScale(k.timeScale);
        input.setAxis("Mouse X", k.x);
        input.setAxis("Mouse Y", k.y);
        steps(k.frames);

        const Vec3 expectedForward = eulerToRotation({0, k.yaw, 0}) * axes::forward;
        EXPECT_GT(glm::dot(c->transform().forward(), expectedForward), 0.9999f);
        EXPECT_NEAR(c->transform().up().y, 1.0f, 1e-5f); // stays upright
        Vec3 pitch = camera->transform().localEulerAngles();
        EXPECT_NEAR(pitch.x > 180.0f ? pitch.x - 360.0f : pitch.x, k.pitch, 1e-3f);
        EXPECT_EQ(at(c), Vec3(0.0f)); // looking alone never walks
        c->setEnabled(false);
    }
    EXPECT_EQ(problems(), 0u);
}

TEST_F(CharacterControllerTest, TheRightStickLooksAtItsRate) {
    CharacterController* c = hero({0, 0, 0});
    c->useGravity = false;
    c->lookFromInput = true;
    GameObject* camera = object("Camera", {0, 0.6f, 0}, &c->gameObject());
    c->lookCamera = camera;
    Input& input = t.engine.input();
    input.connectGamepad(0, "Pad");
    input.setGamepadAxis(1, 4, 1.0f);  // full right
    input.setGamepadAxis(1, 5, -1.0f); // full up: the stick reports up as negative
    steps(5);                          // 120 degrees per second at full deflection, for 5 frames
    const float turned = 120.0f * 5.0f * kStep;
    EXPECT_NEAR(c->transform().eulerAngles().y, turned, 1e-3f);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 360.0f - turned, 1e-3f); // up looks up
}

TEST_F(CharacterControllerTest, LookingFollowsItsOwnAxesAndSkipsWhatIsNotFinite) {
    CharacterController* c = hero({0, 0, 0});
    c->useGravity = false;
    c->lookFromInput = true;
    c->lookAxisX = "Turn";
    GameObject* camera = object("Camera", {0, 0.6f, 0}, &c->gameObject());
    c->lookCamera = camera;
    Input& input = t.engine.input();
    input.setAxis("Mouse X", 5.0f); // not the axis it reads
    input.setAxis("Turn", 90.0f);
    c->lookSpeed = 1.0f;
    steps(1);
    EXPECT_GT(glm::dot(c->transform().forward(), axes::right), 0.9999f);
    input.clearAxis("Turn");

    // A turn too large for a float is no turn; the other axis still pitches.
    c->lookSpeed = 3e38f;
    input.setAxis("Turn", 10.0f);
    input.setAxis("Mouse Y", -1e-37f); // 30 degrees down
    steps(1);
    EXPECT_GT(glm::dot(c->transform().forward(), axes::right), 0.9999f);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 30.0f, 1e-3f);
    EXPECT_EQ(problems(), 0u);

    c->lookSpeed = std::numeric_limits<float>::infinity();
    steps(3);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 30.0f, 1e-3f);
    ASSERT_EQ(problems(), 1u);
    ASSERT_EQ(errors(), 1u); // looking cannot go on without a usable speed
    EXPECT_THAT(t.log.lines().back().text, testing::HasSubstr("field 'lookSpeed' must be finite"));
}

TEST_F(CharacterControllerTest, WalkingThroughATriggerVolumeEntersAndLeavesIt) {
    floor();
    GameObject* zone = object("Zone", {3, 1, 0});
    box(*zone, Vec3(2.0f), true);
    std::vector<std::string> trace;
    zone->addComponent<TriggerTrace>()->trace = &trace;
    CharacterController* c = hero({0, kStand, 0});
    for (int i = 0; i < 60; ++i) {
        c->move({0.1f, -0.01f, 0});
        steps(1);
    }
    EXPECT_NEAR(at(c).x, 6.0f, 0.01f); // a trigger does not stop it
    ASSERT_GE(trace.size(), 3u);
    EXPECT_EQ(trace.front(), "Zone.enter(Hero)");
    EXPECT_EQ(trace.back(), "Zone.exit(Hero)");
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Zone.enter(Hero)"), 1);
    EXPECT_EQ(std::count(trace.begin(), trace.end(), "Zone.stay(Hero)"), static_cast<long>(trace.size()) - 2);

    // Leaving by being disabled inside it is an exit too.
    c->transform().setPosition({3, kStand, 0});
    steps(2);
    trace.clear();
    c->setEnabled(false);
    EXPECT_THAT(trace, testing::ElementsAre("Zone.exit(Hero)"));
}

TEST_F(CharacterControllerTest, ItIsPushedOutOfWhatMovedIntoIt) {
    floor();
    CharacterController* c = hero({0, kStand, 0});
    GameObject* door = wall("Door", {5, 1, 0}, {0.2f, 2, 4});
    steps(1);
    door->transform().setPosition({0.4f, 1, 0}); // its near face now 0.2 inside the capsule
    steps(1);
    c->move({0, 0, 0});
    EXPECT_NEAR(at(c).x, 0.3f - 0.5f, 0.01f);
    EXPECT_NEAR(at(c).y, kStand, 0.01f);
}

TEST_F(CharacterControllerTest, ABadFieldIsReportedOnceAndTheControllerStays) {
    floor();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        std::string field;
        std::function<void(CharacterController&)> spoil;
        bool refusesMove = true; // moveSpeed only counts for moving from input
    };
    const std::vector<Case> cases = {
        {"radius", [](CharacterController& c) { c.setRadius(nan); }},
        {"height", [](CharacterController& c) { c.setHeight(-2.0f); }},
        {"slopeLimit", [](CharacterController& c) { c.slopeLimit = 120.0f; }},
        {"stepOffset", [](CharacterController& c) { c.stepOffset = -0.1f; }},
        {"skinWidth", [](CharacterController& c) { c.skinWidth = nan; }},
        {"center", [](CharacterController& c) { c.setCenter(Vec3(0, nan, 0)); }},
        {"moveSpeed", [](CharacterController& c) { c.moveSpeed = -4.0f; }, false},
    };
    t.engine.input().virtualInput().registerAxis("Vertical").update(1.0f);
    for (std::size_t i = 0; i < cases.size(); ++i) {
        const Case& k = cases[i];
        const std::string& field = k.field;
        SCOPED_TRACE(field);
        const std::string name = "Hero" + std::to_string(i);
        CharacterController* c = hero({3.0f * static_cast<float>(i), kStand, 0}, name);
        c->moveFromInput = true;
        const std::size_t before = errors();
        k.spoil(*c);
        if (k.refusesMove) {
            EXPECT_EQ(c->move({1, 0, 0}), CollisionFlags::None);
            EXPECT_EQ(c->move({1, 0, 0}), CollisionFlags::None);
        }
        steps(3);
        EXPECT_EQ(at(c), Vec3(3.0f * static_cast<float>(i), kStand, 0));
        ASSERT_EQ(errors(), before + 1);
        EXPECT_EQ(problems(), errors());
        const std::string& line = t.log.lines().back().text;
        EXPECT_THAT(line, testing::HasSubstr("CharacterController on '" + name + "'"));
        EXPECT_THAT(line, testing::HasSubstr("'" + field + "'"));
        c->setEnabled(false);
    }
}

} // namespace
} // namespace lantern
