/*
 * Checks how a Rigidbody reacts to forces, gravity, drag, transform changes, bad values and its
 * place in the hierarchy. Most tests take a ball without gravity, so that only what the test does
 * moves it, and compare it with values worked out from the step of 0.02 s. Where something must
 * happen within a step, a Stepper component calls a lambda from the engine's physics callback.
 * Speed is updated before position, so a step moves a body by the speed it has at the step's end.
 */
#include "engine/core/Time.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <algorithm>
#include <functional>
#include <limits>

#include <fmt/format.h>
#include <gtest/gtest.h>

namespace lantern {
namespace {

// Runs a function in every physics step.
class Stepper : public Component {
public:
    // May stay empty; the callback checks before calling.
    std::function<void(float)> onStep;
    void onPhysicsStep(float dt) override {
        if (onStep)
            onStep(dt);
    }
};

class RigidbodyTest : public test::PhysicsTest {
protected:
    // A ball that nothing touches.
    Rigidbody* ball(float mass = 1.0f, const Vec3& at = Vec3(0.0f)) {
        GameObject* o = object("Ball", at);
        sphere(*o, 0.5f);
        Rigidbody* b = body(*o);
        b->setMass(mass);
        return b;
    }
    // The lambdas here capture locals by reference, so the object must not be stepped once those
    // locals are gone.
    void eachStep(GameObject& o, std::function<void(float)> f) {
        o.addComponent<Stepper>()->onStep = std::move(f);
    }
};

TEST_F(RigidbodyTest, EachForceModeChangesTheSpeedAsItSays) {
    // The speed expected along X after five steps, whether the push came in each step or only in
    // the first.
    struct Case {
        ForceMode mode;
        float mass;
        bool everyStep;
        float speedAfterFiveSteps;
    };
    // A push of 10 along X; steps of 0.02 s.
    const Case cases[] = {
        {ForceMode::Force, 1.0f, true, 5 * 10 * 0.02f}, // F/m per second
        {ForceMode::Force, 2.0f, true, 5 * 5 * 0.02f},  // half with twice the mass
        {ForceMode::Force, 1.0f, false, 10 * 0.02f},    // through one step only
        {ForceMode::Acceleration, 2.0f, true, 5 * 10 * 0.02f}, {ForceMode::Impulse, 2.0f, false, 5.0f},
        {ForceMode::VelocityChange, 2.0f, false, 10.0f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fmt::format("mode {}, mass {}", static_cast<int>(c.mode), c.mass));
        Rigidbody* b = ball(c.mass);
        // Counts down in the callback; once it is used up, later steps run without a push.
        int pushes = c.everyStep ? 5 : 1;
        eachStep(b->gameObject(), [&](float) {
            if (pushes-- > 0)
                b->addForce({10, 0, 0}, c.mode);
        });
        steps(5);
        EXPECT_NEAR(b->velocity().x, c.speedAfterFiveSteps, 1e-5f);
        EXPECT_EQ(b->velocity().y, 0.0f);
        // The lambda refers to this pass's body and counter, so the object goes before they do.
        world().destroyNow(b->gameObject());
    }
}

TEST_F(RigidbodyTest, TheSpeedAForceGivesScalesWithTheStep) {
    t.engine.time().setFixedDeltaTime(0.01f);
    Rigidbody* b = ball(1.0f);
    eachStep(b->gameObject(), [&](float) { b->addForce({10, 0, 0}); });
    // The plain steps() would use frames of 0.02 s, each now worth two physics steps, so the frame
    // time is given here.
    t.run(4, 0.01);
    EXPECT_NEAR(b->velocity().x, 4 * 10 * 0.01f, 1e-5f);
    // Distance: each step moves by the speed at its end.
    EXPECT_NEAR(b->transform().position().x, (0.1f + 0.2f + 0.3f + 0.4f) * 0.01f, 1e-6f);
}

TEST_F(RigidbodyTest, AForceAddedBetweenStepsActsInTheNextStepOnly) {
    Rigidbody* b = ball(1.0f);
    steps(1);
    b->addForce({0, 0, 50});
    // The force is only stored so far; the speed changes when the step runs.
    EXPECT_EQ(b->velocity().z, 0.0f);
    steps(3);
    // One step of the force gives 50 * 0.02 = 1. Three steps have passed, so a force that was not
    // cleared would show as 3.
    EXPECT_NEAR(b->velocity().z, 1.0f, 1e-5f);
    // Impulses and velocity changes are at once.
    b->addForce({0, 0, 2}, ForceMode::Impulse);
    // The impulse adds 2 / 1 to the speed of 1 at once, before any further step.
    EXPECT_NEAR(b->velocity().z, 3.0f, 1e-5f);
    b->setVelocity({1, 2, 3});
    EXPECT_EQ(b->velocity(), Vec3(1, 2, 3));
}

TEST_F(RigidbodyTest, InstantChangesWaitForABodyNotInTheWorld) {
    GameObject* o = object("Ball");
    o->setActive(false);
    sphere(*o, 0.5f);
    Rigidbody* b = body(*o);
    b->setMass(2.0f);
    b->addForce({4, 0, 0}, ForceMode::Impulse);
    b->addForce({100, 0, 0}); // a force needs a step in the world: dropped
    // The impulse counts as 4 / 2 = 2 although the object is inactive, and the speed is kept for
    // when it becomes active. Had the force been kept as well, the first step would add 100 / 2 *
    // 0.02 = 1.
    EXPECT_EQ(b->velocity(), Vec3(2, 0, 0));
    o->setActive(true);
    steps(1);
    EXPECT_NEAR(b->velocity().x, 2.0f, 1e-5f);
}

TEST_F(RigidbodyTest, GravityActsOnlyWhenUsedAndAChangeInAStepCallbackCountsThatStep) {
    Rigidbody* b = ball(3.0f, {0, 10, 0});
    steps(5);
    EXPECT_EQ(b->velocity(), Vec3(0.0f));
    EXPECT_EQ(b->transform().position(), Vec3(0, 10, 0));

    int step = 0;
    // Gravity is switched on from inside the first step, and that same step must already apply it.
    eachStep(b->gameObject(), [&](float) {
        if (step++ == 0)
            b->setUseGravity(true);
    });
    steps(1);
    EXPECT_NEAR(b->velocity().y, -9.81f * 0.02f, 1e-5f);
    // The first step ends at a speed of 0.1962 and moves the ball by that speed times 0.02, about
    // 0.0039.
    EXPECT_NEAR(b->transform().position().y, 10.0f - 9.81f * 0.02f * 0.02f, 1e-5f);
    steps(9);
    EXPECT_NEAR(b->velocity().y, -9.81f * 0.2f, 1e-4f) << "the same for any mass";

    PhysicsSettings settings;
    settings.gravity = {1, 0, 0};
    physics().setSettings(settings);
    // The ball is falling by now; clearing its speed leaves only the new gravity, 1 * 0.2 s = 0.2
    // along X.
    b->setVelocity(Vec3(0.0f));
    steps(10);
    EXPECT_NEAR(b->velocity().x, 0.2f, 1e-5f);
    EXPECT_NEAR(b->velocity().y, 0.0f, 1e-6f);
}

TEST_F(RigidbodyTest, FreezeRotationKeepsTheBodyFromTurning) {
    Rigidbody* b = ball();
    // Three radians per second for 0.1 s is 0.3 rad, about 17 degrees.
    b->setAngularVelocity({0, 3, 0});
    steps(5);
    EXPECT_GT(angleBetween(b->transform().rotation(), identityRotation()), 10.0f);

    b->setFreezeRotation(true);
    // Freezing keeps the turn the body has at that moment and does not set it upright again.
    const Quat held = b->transform().rotation();
    steps(1);
    EXPECT_EQ(b->angularVelocity(), Vec3(0.0f));
    // A spin given while frozen must have no effect, whereas the push along Z still has to move
    // the body.
    b->setAngularVelocity({0, 3, 0});
    b->addForce({0, 0, 10}, ForceMode::VelocityChange);
    steps(5);
    EXPECT_LT(angleBetween(b->transform().rotation(), held), 1e-3f);
    EXPECT_GT(b->transform().position().z, 0.5f) << "it still moves";

    // A box dropped onto an edge of a wall lands without tipping over.
    wall("Edge", {0, -5, 0}, {0.2f, 1, 4});
    // The crate overlaps the narrow wall only from x -0.1 to 0.1 while its centre is at 0.4, so it
    // would tip if it could turn. The wall's top is at -4.5, which puts the resting centre at -4.
    GameObject* crate = object("Crate", {0.4f, -3, 0});
    box(*crate, Vec3(1.0f));
    Rigidbody* crateBody = body(*crate, true);
    crateBody->setFreezeRotation(true);
    steps(60);
    EXPECT_LT(angleBetween(crate->transform().rotation(), identityRotation()), 1e-3f);
    EXPECT_NEAR(crate->transform().position().y, -4.0f, 0.05f);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformOnlyAndPushes) {
    GameObject* paddle = object("Paddle", {-2, 0, 0});
    box(*paddle, {0.5f, 2, 2});
    // Gravity is asked for on purpose, to show that being kinematic overrides it.
    Rigidbody* p = body(*paddle, true);
    p->setIsKinematic(true);
    Rigidbody* ball = this->ball(1.0f, {0, 0, 0});
    steps(5);
    EXPECT_EQ(paddle->transform().position(), Vec3(-2, 0, 0)) << "no gravity, nothing moves it";
    p->addForce({100, 0, 0}, ForceMode::VelocityChange);
    steps(1);
    EXPECT_EQ(paddle->transform().position(), Vec3(-2, 0, 0));

    for (int i = 0; i < 40; ++i) {
        paddle->transform().translate({0.05f, 0, 0}); // 2.5 per second
        steps(1);
    }
    EXPECT_NEAR(paddle->transform().position().x, 0.0f, 1e-5f);
    // The ray at height 0.9 passes above the ball and meets only the paddle. Its face is at -0.25,
    // which is 9.75 from the start at -10.
    EXPECT_NEAR(cast({-10, 0.9f, 0}, {1, 0, 0})->distance, 9.75f, 1e-4f)
        << "the body is where its transform is";
    // Touching the paddle, the ball's centre is at 0.25 + 0.5 = 0.75; the bound leaves a little
    // slack.
    EXPECT_GT(ball->transform().position().x, 0.7f) << "pushed ahead of the paddle";
    EXPECT_GT(ball->velocity().x, 1.0f);
}

TEST_F(RigidbodyTest, MovingTheTransformTeleportsTheBodyAndKeepsItsVelocity) {
    Rigidbody* b = ball();
    b->setVelocity({1, 0, 0});
    steps(2);
    // The body takes up the new place at the next step, then moves on by 1 * 0.02, which gives
    // 10.02.
    b->transform().setPosition({10, 5, 0});
    steps(1);
    EXPECT_NEAR(b->transform().position().x, 10.02f, 1e-5f);
    EXPECT_EQ(b->transform().position().y, 5.0f);
    EXPECT_NEAR(b->velocity().x, 1.0f, 1e-6f);

    // Through a parent without a body.
    GameObject* holder = object("Holder");
    GameObject* carried = object("Carried", {0, 0, 0}, holder);
    sphere(*carried, 0.5f);
    Rigidbody* c = body(*carried);
    steps(1);
    // Only the parent is moved, so the body has to notice that its own world position changed.
    holder->transform().setPosition({0, 0, 30});
    steps(1);
    EXPECT_EQ(carried->transform().position(), Vec3(0, 0, 30));
    // The jump of 30 is a teleport, not a movement, and must leave no speed behind.
    EXPECT_EQ(c->velocity(), Vec3(0.0f));
    // Shows that the simulation has the new place too, and not just the transform.
    EXPECT_EQ(physics().raycast(Ray{{0, 0, 20}, {0, 0, 1}})->rigidbody, c);
}

TEST_F(RigidbodyTest, AWallHoldsBackABodyDrivenAtAPointBehindIt) {
    wall("Wall", {0, 0, 3}, {4, 4, 0.2f});
    Rigidbody* b = ball();
    const Vec3 target(0, 0, 6);
    // The speed is set anew in every step, so whatever the wall takes away is given back before
    // the next one.
    eachStep(b->gameObject(), [&](float) {
        const Vec3 toward = target - b->transform().position();
        b->setVelocity(glm::normalize(toward) * 40.0f); // 0.8 per step, more than wall and ball together
    });
    for (int i = 0; i < 100; ++i) {
        steps(1);
        // The wall's near face is at 2.9, so a ball centre beyond that is already inside it.
        // ASSERT ends the test at the first such step.
        ASSERT_LT(b->transform().position().z, 2.9f) << "through the wall at step " << i;
    }
    // Pressed against the wall, the centre is a radius in front of the face: 2.9 - 0.5 = 2.4.
    EXPECT_GT(b->transform().position().z, 2.3f) << "it is pressed against the wall";
}

TEST_F(RigidbodyTest, ABadMassIsReportedOnceAndOneIsUsed) {
    Rigidbody* b = ball(0.0f);
    // Several steps with the same bad mass must still give a single warning.
    steps(3);
    EXPECT_EQ(
        t.log.texts(LogLevel::Warning),
        std::vector<std::string>{
            "Rigidbody on 'Ball': field 'mass' must be above zero and finite, got 0; 1 is used instead."});
    EXPECT_EQ(b->effectiveMass(), 1.0f);
    b->addForce({3, 0, 0}, ForceMode::Impulse);
    EXPECT_NEAR(b->velocity().x, 3.0f, 1e-6f);

    t.log.clear();
    // A different bad value is reported again, although the mass was already warned about once.
    // The 20 steps that follow repeat neither message.
    b->setMass(std::numeric_limits<float>::quiet_NaN());
    b->setDrag(-1.0f);
    b->setUseGravity(true);
    steps(20);
    EXPECT_EQ(
        t.log.texts(LogLevel::Warning),
        (std::vector<std::string>{
            "Rigidbody on 'Ball': field 'mass' must be above zero and finite, got nan; 1 is used instead.",
            "Rigidbody on 'Ball': field 'drag' must be zero or more and finite, got -1; 0 is used "
            "instead."}));
    EXPECT_TRUE(isFinite(b->transform().position()));
    EXPECT_TRUE(isFinite(b->transform().rotation()));

    t.log.clear();
    b->setVelocity({std::numeric_limits<float>::infinity(), 0, 0});
    b->addForce({0, std::numeric_limits<float>::quiet_NaN(), 0});
    steps(1);
    EXPECT_EQ(
        t.log.texts(LogLevel::Warning),
        std::vector<std::string>{"Rigidbody on 'Ball': a velocity was given (inf, 0, 0); it is ignored."});
    EXPECT_TRUE(isFinite(b->velocity()));
}

TEST_F(RigidbodyTest, APoseThatIsNotFiniteNeverReachesTheSimulation) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Rigidbody* b = ball(1.0f, {0, 0, 5});
    GameObject* post = wall("Post", {3, 0, 5}, Vec3(1.0f));
    // Gives both objects one step at a finite pose, which is what the body can fall back on.
    steps(1);
    b->transform().setPosition({nan, 0, 0});
    post->transform().setPosition({0, nan, 0});
    steps(3);
    // The body stays where it was (a warning); the colliders take no part (errors).
    EXPECT_EQ(t.log.texts(LogLevel::Warning),
              std::vector<std::string>{
                  "Rigidbody on 'Ball': its transform is not finite; the body stays where it was."});
    auto errors = t.log.texts(LogLevel::Error);
    // Sorted so that the test does not depend on the order in which the colliders are reported.
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(
        errors,
        (std::vector<std::string>{
            "BoxCollider on 'Post': its transform is not finite; the collider takes no part in physics.",
            "SphereCollider on 'Ball': its transform is not finite; the collider takes no part in "
            "physics."}));
    EXPECT_EQ(b->transform().position(), Vec3(0, 0, 5)) << "the body writes back where it still is";
    EXPECT_TRUE(isFinite(b->velocity()));
    // This ray would meet the post at its old place, so the miss shows that its collider is really
    // out.
    EXPECT_FALSE(physics().raycast(Ray{{3, 0, 0}, {0, 0, 1}}));
    // A finite pose brings the collider back at the next step, with nothing else to reset.
    post->transform().setPosition({3, 0, 5});
    steps(1);
    EXPECT_EQ(physics().raycast(Ray{{3, 0, 0}, {0, 0, 1}})->gameObject, post);
}

TEST_F(RigidbodyTest, DragSlowsByItsRatePerSecond) {
    Rigidbody* b = ball();
    b->setDrag(2.0f);
    b->setVelocity({10, 0, 0});
    steps(50); // one second
    // The decay has to be exponential: 10 * e^-2 is about 1.353. Taking off 2 * 0.02 of the speed
    // in each step would give 10 * 0.96^50, about 1.299, which is outside the tolerance.
    EXPECT_NEAR(b->velocity().x, 10.0f * std::exp(-2.0f), 1e-3f);
}

TEST_F(RigidbodyTest, TheShapeIsEveryColliderBelowUpToTheNextBodyInAnyOrder) {
    GameObject* cart = object("Cart", {0, 10, 0});
    GameObject* front = object("Front", {0, 10, 2}, cart);
    box(*front, Vec3(1.0f)); // before the body
    Rigidbody* cartBody = body(*cart, true);
    GameObject* back = object("Back", {0, 10, -2}, cart);
    box(*back, Vec3(1.0f)); // after it
    // It is a child of the back part, so it lies below the cart, but its own body claims its
    // collider.
    GameObject* trailer = object("Trailer", {0, 10, -5}, back);
    box(*trailer, Vec3(1.0f));
    Rigidbody* trailerBody = body(*trailer); // a body of its own, without gravity
    steps(1);

    EXPECT_EQ(front->getComponent<BoxCollider>()->attachedRigidbody(), cartBody);
    EXPECT_EQ(back->getComponent<BoxCollider>()->attachedRigidbody(), cartBody);
    EXPECT_EQ(trailer->getComponent<BoxCollider>()->attachedRigidbody(), trailerBody);
    steps(9);
    // The cart falls with both parts; the trailer, under it in the hierarchy, is set back each step by
    // its own body, which does not fall.
    const float fallen = 10.0f - cart->transform().position().y;
    EXPECT_GT(fallen, 0.05f);
    EXPECT_NEAR(front->transform().position().y, 10.0f - fallen, 1e-5f);
    EXPECT_NEAR(trailer->transform().position().y, 10.0f, 1e-4f);
    auto hit = physics().raycast(Ray{{0, 20, 2}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, front->getComponent<BoxCollider>());
    EXPECT_EQ(hit->rigidbody, cartBody);

    // Without the body, its colliders are static where they are.
    cartBody->setEnabled(false);
    // Null straight after disabling, without waiting for a step.
    EXPECT_EQ(front->getComponent<BoxCollider>()->attachedRigidbody(), nullptr);
    const Vec3 frontAt = front->transform().position();
    steps(5);
    EXPECT_EQ(front->transform().position(), frontAt);
    hit = physics().raycast(Ray{{0, 20, 2}, {0, -1, 0}});
    ASSERT_TRUE(hit);
    // The same collider is still hit, now without a body behind it.
    EXPECT_EQ(hit->rigidbody, nullptr);
}

} // namespace
} // namespace lantern
