/*
 * Checks when a collider counts in physics, what shape it has there and which body owns it. The
 * tests build small scenes with the fixture, change a collider or its surroundings, step the world
 * and then read ray hits, positions or the error log. The step between change and check matters:
 * the shape checks look for an edit's effect on rays only after one has run. Most rays start at
 * the origin and run along +z towards a crate five units away, so the hit distance gives the
 * crate's near face.
 */
#include "engine/runtime/FieldEditor.h"
#include "tests/engine/physics/PhysicsFixture.h"

#include <functional>
#include <limits>
#include <string>

#include <gtest/gtest.h>

namespace lantern {
namespace {

using ColliderTest = test::PhysicsTest;

// NaN compares false with everything, so a plain "not above zero" test would not catch it; it
// needs cases of its own beside zero and negative sizes.
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(ColliderTest, BadSizesAreReportedOnceAndTakeNoPart) {
    struct Case {
        std::function<void(GameObject&)> spoil;
        std::string error;
    };
    const Case cases[] = {
        {[](GameObject& o) {
             o.addComponent<BoxCollider>()->setSize({0, 1, 1});
         },
         "BoxCollider on 'Level/Crate': field 'size' must be above zero and finite, got (0, 1, 1); the "
         "collider "
         "takes no part in physics."},
        {[](GameObject& o) { o.addComponent<SphereCollider>()->setRadius(-1.0f); },
         "SphereCollider on 'Level/Crate': field 'radius' must be above zero and finite, got -1; the "
         "collider "
         "takes no part in physics."},
        {[](GameObject& o) { o.addComponent<CapsuleCollider>()->setRadius(kNaN); },
         "CapsuleCollider on 'Level/Crate': field 'radius' must be above zero and finite, got nan; the "
         "collider "
         "takes no part in physics."},
        {[](GameObject& o) { o.addComponent<CapsuleCollider>()->setHeight(0.0f); },
         "CapsuleCollider on 'Level/Crate': field 'height' must be above zero and finite, got 0; the "
         "collider "
         "takes no part in physics."},
        {[](GameObject& o) {
             o.addComponent<BoxCollider>()->setCenter({0, kNaN, 0});
         },
         "BoxCollider on 'Level/Crate': field 'center' must be finite, got (0, nan, 0); the collider takes "
         "no "
         "part in physics."},
        {[](GameObject& o) {
             o.addComponent<BoxCollider>();
             // The box's own size is valid here; one zero axis of scale is enough to flatten it,
             // and the message names the scale instead of a field.
             o.transform().setLocalScale({1, 0, 1});
         },
         "BoxCollider on 'Level/Crate': its scale (1, 0, 1) leaves it no size; the collider takes no part in "
         "physics."},
    };
    GameObject* level = object("Level");
    for (const auto& c : cases) {
        SCOPED_TRACE(c.error);
        // The log is compared as a whole below, so errors from the previous case must not remain
        // in it.
        t.log.clear();
        GameObject* crate = object("Crate", {0, 0, 5}, level);
        c.spoil(*crate);
        Rigidbody* b = body(*crate, true); // a body of bad parts only still falls, finitely
        steps(3);
        // Comparing the full list after three steps catches a missing message as well as one
        // repeated on each step.
        EXPECT_EQ(t.log.texts(LogLevel::Error), std::vector<std::string>{c.error});
        EXPECT_EQ(t.log.count(LogLevel::Warning), 0u);
        EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}));
        EXPECT_TRUE(isFinite(crate->transform().position()));
        EXPECT_LT(crate->transform().position().y, 0.0f);
        EXPECT_TRUE(isFinite(b->velocity()));
        world().destroyNow(*crate);
    }
}

TEST_F(ColliderTest, AFixedSizeTakesPartAndANewBadOneIsReportedAgain) {
    GameObject* o = object("Crate", {0, 0, 5});
    // One bad axis out of three is enough to keep the box out.
    BoxCollider* c = box(*o, {1, -1, 1});
    steps(2);
    EXPECT_EQ(t.log.count(LogLevel::Error), 1u);
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}));
    // A tool's write (which leaves the shape's version alone) counts as well as the setter.
    EXPECT_TRUE(setFields(*c, {{"size", Value(Value::Array{Value(1.0), Value(1.0), Value(1.0)})}}));
    steps(1);
    EXPECT_TRUE(cast({0, 0, 0}, {0, 0, 1}));
    c->setSize({1, 1, kNaN});
    steps(2);
    // The log was not cleared, so this is the first error plus one more: a valid spell in between
    // makes the next bad size news again.
    EXPECT_EQ(t.log.count(LogLevel::Error), 2u);
    EXPECT_FALSE(cast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(ColliderTest, SizeAndScaleChangesRebuildTheShape) {
    GameObject* holder = object("Holder", {0, 0, 5});
    GameObject* o = object("Crate", {0, 0, 5}, holder);
    BoxCollider* c = box(*o, Vec3(1.0f));
    steps(1);
    // Centre at 5 less half of size 1 gives 4.5.
    EXPECT_FLOAT_EQ(cast({0, 0, 0}, {0, 0, 1})->distance, 4.5f);
    c->setSize(Vec3(2.0f));
    steps(1);
    EXPECT_FLOAT_EQ(cast({0, 0, 0}, {0, 0, 1})->distance, 4.0f);
    // The holder sits at the crate's own position, so scaling it grows the box to 4 without moving
    // its centre: 5 - 2 = 3.
    holder->transform().setLocalScale(Vec3(2.0f)); // a parent's scale counts too
    steps(1);
    EXPECT_FLOAT_EQ(cast({0, 0, 0}, {0, 0, 1})->distance, 3.0f);
    c->setCenter({0, 0, -0.5f}); // local units: scaled as well
    steps(1);
    // The offset of -0.5 doubles to -1, which puts the centre at 4 and the near face at 4 - 2 = 2.
    EXPECT_FLOAT_EQ(cast({0, 0, 0}, {0, 0, 1})->distance, 2.0f);
}

TEST_F(ColliderTest, ASolidTurnedTriggerLetsBodiesThrough) {
    GameObject* floor = wall("Floor", {0, -1, 0}, {10, 1, 10});
    GameObject* ball = object("Ball", {0, 0, 0});
    sphere(*ball, 0.5f);
    body(*ball, true);
    steps(30);
    // The floor's top is at -1 + 0.5 = -0.5, so a ball of radius 0.5 rests with its centre at 0.
    EXPECT_NEAR(ball->transform().position().y, 0.0f, 0.05f) << "resting on the floor";
    floor->getComponent<BoxCollider>()->setIsTrigger(true);
    steps(30);
    EXPECT_LT(ball->transform().position().y, -1.0f);
}

TEST_F(ColliderTest, AColliderBelongsToTheNearestLiveBodyAbove) {
    GameObject* root = object("Root");
    GameObject* mid = object("Mid", {}, root);
    GameObject* leaf = object("Leaf", {}, mid);
    BoxCollider* c = box(*leaf);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    Rigidbody* rootBody = body(*root);
    // Read before any step: the new body above is already the answer, and the step that follows
    // must not change it.
    EXPECT_EQ(c->attachedRigidbody(), rootBody);
    steps(1);
    EXPECT_EQ(c->attachedRigidbody(), rootBody);
    Rigidbody* midBody = body(*mid);
    steps(1);
    // Root still has its body, but the search upwards from the leaf meets Mid first.
    EXPECT_EQ(c->attachedRigidbody(), midBody);
    // Moved out from under both: static again at the next step.
    leaf->transform().setParent(nullptr);
    steps(1);
    EXPECT_EQ(c->attachedRigidbody(), nullptr);
    // Losing its body does not take the collider out of the world; rays still find it.
    EXPECT_EQ(physics().raycast(Ray{{0, 0, -5}, {0, 0, 1}})->collider, c);
}

} // namespace
} // namespace lantern
